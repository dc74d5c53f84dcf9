// The note of a hold across the program's restart: its text, its atomic write and its fail-safe read.
#include "plant/restarthold.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/system/globals.h"
#include "core/system/statefile.h"

namespace {
// Turns the held state into "name=value" lines and back, and keeps them in one small file. Text
// and Parse share the Keys table, so a field added to Held needs an entry there to be written and
// read. Read answers None only when nothing stands at the path; a note it cannot open or parse is
// Unreadable, which still holds the machine.
struct Key
{
    const char *name;
    int RestartHold::Held::*field;
    int limit;  // values 0 .. limit - 1
};

// Limits are exclusive: outputs has ten bits, so 1023 is accepted and 1024 refused. The unknown
// value -1 lies outside each range.
const Key Keys[] = {
    {"position", &RestartHold::Held::position, MaxPositions},
    {"side", &RestartHold::Held::side, 2},
    {"outputs", &RestartHold::Held::outputs, 1 << 10},
    {"ngCameras", &RestartHold::Held::ngCameras, 1 << MaxCameras},
};

QString Path() { return QString::fromLatin1(RestartHold::FileName); }
}  // namespace

QByteArray RestartHold::Text(const Held &held)
{
    QByteArray text;
    for (const Key &key : Keys) {
        const int value = held.*key.field;
        // Unknown or out-of-range values are left out, so Parse accepts whatever Text writes;
        // position 3 with the rest unknown gives the single line "position=3".
        if (value >= 0 && value < key.limit)
            text += QByteArray(key.name) + '=' + QByteArray::number(value) + '\n';
    }
    return text;
}

bool RestartHold::Parse(const QByteArray &text, Held *held)
{
    // Filled aside and copied out at the end, so a bad line halfway leaves the caller's values
    // untouched.
    Held read;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const int equals = line.indexOf('=');
        if (equals <= 0)
            return false;
        const QByteArray name = line.left(equals);
        const Key *key = nullptr;
        for (const Key &k : Keys) {
            if (name == k.name)
                key = &k;
        }
        bool ok = false;
        const int value = line.mid(equals + 1).toInt(&ok);
        // A field that is no longer -1 was set by an earlier line, so a repeated key is refused.
        // The test for an unknown key must stay first, as the later ones dereference it.
        if (!key || !ok || value < 0 || value >= key->limit || read.*key->field != -1)
            return false;
        read.*key->field = value;
    }
    *held = read;
    return true;
}

bool RestartHold::Write(const Held &held, QString *error)
{
    return WriteStateFile(Path(), Text(held), error);
}

RestartHold::Found RestartHold::Read(Held *held)
{
    const QString path = Path();
    const QFileInfo info(path);
    // A dangling link does not exist for QFileInfo, but it is a note all the same.
    if (!info.exists() && !info.isSymLink())
        return Found::None;
    QString why;
    QByteArray text;
    QFile file(path);
    // Neither through a link nor waiting on a FIFO: either is a note that cannot be read.
    if (!OpenStateFile(&file, QIODevice::ReadOnly, &why)) {
        // An empty reason means success further down, so a failed open must leave some text here.
        if (why.isEmpty())
            why = file.errorString();
    } else if (file.size() > MaxBytes) {
        why = QStringLiteral("it is longer than %1 bytes").arg(MaxBytes);
    } else {
        text = file.read(MaxBytes + 1);
    }
    // An empty file passes the parse and counts as Held with each field unknown.
    if (why.isEmpty() && !Parse(text, held))
        why = QStringLiteral("it holds no note this program writes");
    if (why.isEmpty())
        return Found::Held;
    qWarning().noquote() << "cannot read" << path << ":" << why << "; the machine is held as by an NG stop";
    return Found::Unreadable;
}

bool RestartHold::Remove()
{
    const QString path = Path();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // rmdir takes only an empty folder, so one with content stays and the result is false. A link
    // to a folder goes to QFile::remove, which deletes the link itself.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir().rmdir(path) : QFile::remove(path);
    if (!removed)
        qWarning().noquote() << "cannot remove" << path << "; the next start holds the machine again";
    return removed;
}

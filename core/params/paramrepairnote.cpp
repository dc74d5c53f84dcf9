// Reading and writing the note of the repairs of PARAM.db.
#include "core/params/paramrepairnote.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include "core/system/statefile.h"

namespace {
// Bytes past this limit are not looked at, so an oversized note costs bounded memory and loses its
// tail.
constexpr qint64 MaxNoteBytes = 16 * 1024;
constexpr int MaxEntries = 64;
const QString Logged = QStringLiteral("logged");
const QString Shown = QStringLiteral("shown");
const QString LostKey = QStringLiteral("lost=");
const QString MadeKey = QStringLiteral("made=");
}  // namespace

// The first word of a line decides whether it becomes an entry; the later words may stand in any
// order, and unknown ones are ignored. For example, "PARAM.db.damaged-20240102-030405-2 logged
// lost=sysparam,cammer3" gives logged true, shown false, two lost parts and an empty made. A note
// that does not open reads as no entries.
QList<ParamRepairNote::Entry> ParamRepairNote::Read()
{
    QList<Entry> entries;
    QFile note(QString::fromLatin1(FileName));
    if (!OpenStateFile(&note))
        return entries;
    // Apart from the fixed text only digits and hyphens match, so a name from the note can hold no
    // path separator.
    static const QRegularExpression form(QStringLiteral("^PARAM\\.db\\.damaged-\\d{8}-\\d{6}(-\\d{1,6})?$"));
    const QStringList lines = QString::fromUtf8(note.read(MaxNoteBytes)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || !form.match(words.first()).hasMatch() || entries.size() >= MaxEntries)
            continue;
        // The first line for a name wins; the flags of a later duplicate are dropped, not merged.
        if (Names(entries).contains(words.first()))
            continue;
        Entry entry;
        entry.aside = words.first();
        entry.logged = words.contains(Logged);
        entry.shown = words.contains(Shown);
        static const QRegularExpression part(QStringLiteral("^(sysparam|cammer[0-7])$"));
        static const QRegularExpression identity(QStringLiteral("^\\d{1,20}:\\d{1,20}$"));
        for (const QString &word : words) {
            if (word.startsWith(LostKey)) {
                // Unknown and repeated parts are skipped one by one, so
                // "lost=cammer9,cammer2,cammer2" leaves just cammer2, and "lost=cammer9" counts as
                // nothing lost.
                for (const QString &lost : word.mid(LostKey.size()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    if (part.match(lost).hasMatch() && !entry.lost.contains(lost))
                        entry.lost << lost;
                }
            } else if (word.startsWith(MadeKey) && identity.match(word.mid(MadeKey.size())).hasMatch()) {
                entry.made = word.mid(MadeKey.size());
            }
        }
        entries << entry;
    }
    return entries;
}

// Flags that are false and fields that are empty write no word, which Read takes as their
// defaults.
bool ParamRepairNote::Write(const QList<Entry> &entries)
{
    if (entries.isEmpty())
        return Remove();
    QByteArray content;
    for (const Entry &entry : entries) {
        QStringList words{entry.aside};
        if (entry.logged)
            words << Logged;
        if (entry.shown)
            words << Shown;
        if (!entry.lost.isEmpty())
            words << LostKey + entry.lost.join(QLatin1Char(','));
        if (!entry.made.isEmpty())
            words << MadeKey + entry.made;
        content += words.join(QLatin1Char(' ')).toUtf8() + '\n';
    }
    return WriteStateFile(QString::fromLatin1(FileName), content);
}

// A note that is already absent counts as success, so calling this twice does no harm.
bool ParamRepairNote::Remove()
{
    const QString note = QString::fromLatin1(FileName);
    if (!QFile::exists(note) || QFile::remove(note))
        return true;
    qWarning().noquote() << "cannot remove" << note << "; the repair of PARAM.db will be told again";
    return false;
}

QStringList ParamRepairNote::Names(const QList<Entry> &entries)
{
    QStringList names;
    for (const Entry &entry : entries)
        names << entry.aside;
    return names;
}

// The order is kept, so handing the result to Write drops the finished entries and removes the
// note once none remain.
QList<ParamRepairNote::Entry> ParamRepairNote::Untold(const QList<Entry> &entries)
{
    QList<Entry> untold;
    for (const Entry &entry : entries) {
        if (!entry.logged || !entry.shown || !entry.lost.isEmpty())
            untold << entry;
    }
    return untold;
}

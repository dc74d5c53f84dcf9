// The operator-log lines and the box of the repairs of PARAM.db, each told once.
#include "plant/paramrepairnotice.h"

#include <QFile>

#include "core/params/paramrepairnote.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "plant/operatorlog.h"

namespace {
// The entries whose damaged file is still there: a file removed meanwhile is not told.
QList<ParamRepairNote::Entry> Present(const QList<ParamRepairNote::Entry> &entries)
{
    QList<ParamRepairNote::Entry> present;
    for (const ParamRepairNote::Entry &entry : entries) {
        if (QFile::exists(entry.aside))
            present << entry;
    }
    return present;
}
}  // namespace

void ParamRepairNotice::Step() const
{
    if (fileStep_)
        fileStep_();
}

QStringList ParamRepairNotice::Log()
{
    const QList<ParamRepairNote::Entry> noted = ParamRepairNote::Read();
    QList<ParamRepairNote::Entry> entries = Present(noted);
    bool changed = entries.size() != noted.size();
    for (ParamRepairNote::Entry &entry : entries) {
        if (entry.logged || !log_)
            continue;
        // A start cut off after the line and before the note learnt of it finds the line in the log.
        // A repair that recovered nothing of what the file held says so, not that it was moved and read.
        const QString line = entry.lost.isEmpty() ? OperatorLog::DamagedFileText(entry.aside) : LostText({entry});
        if (log_->Holds(line) || log_->Insert(line)) {
            entry.logged = true;
            changed = true;
        }
    }
    if (changed) {
        Step();
        ParamRepairNote::Write(entries);
    }
    QStringList unshown;
    for (const ParamRepairNote::Entry &entry : entries) {
        if (!entry.shown)
            unshown << entry.aside;
    }
    return unshown;
}

void ParamRepairNotice::Shown(const QStringList &names)
{
    QList<ParamRepairNote::Entry> entries = Present(ParamRepairNote::Read());
    bool told = true;
    for (ParamRepairNote::Entry &entry : entries) {
        if (names.contains(entry.aside))
            entry.shown = true;
        told = told && entry.logged && entry.shown && entry.lost.isEmpty();
    }
    Step();
    if (told)
        ParamRepairNote::Remove();
    else
        ParamRepairNote::Write(entries);
}

QString ParamRepairNotice::LostText(const QList<ParamRepairNote::Entry> &entries)
{
    QStringList parts;
    for (const ParamRepairNote::Entry &entry : entries) {
        for (const QString &lost : entry.lost) {
            const QString part = lost == QLatin1String("sysparam") ? TextRow(651) : TextRow(652).arg(lost.mid(6).toInt() + 1);
            if (!parts.contains(part))
                parts << part;
        }
    }
    const QString separator = LanguageIndex == 1 ? QStringLiteral(", ") : QStringLiteral("、");
    return TextRow(650).arg(ParamRepairNote::Names(entries).join(QStringLiteral(", ")), parts.join(separator));
}

// The operator-log lines and the box of the repairs of PARAM.db, each told once.
#include "plant/paramrepairnotice.h"

#include <QFile>

#include "core/params/paramrepairnote.h"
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
        const QString line = OperatorLog::DamagedFileText(entry.aside);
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
        told = told && entry.logged && entry.shown;
    }
    Step();
    if (told)
        ParamRepairNote::Remove();
    else
        ParamRepairNote::Write(entries);
}

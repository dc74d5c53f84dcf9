// Telling the operator of the repairs of PARAM.db noted on disk: every damaged file kept aside gets one
// operator-log line and a box naming it; the note goes only once both were done, so a start cut off while
// telling tells the rest at the next start, and no line is written twice.
#pragma once

#include <QStringList>
#include <functional>

#include "core/params/paramrepairnote.h"

class OperatorLog;

class ParamRepairNotice
{
public:
    explicit ParamRepairNotice(OperatorLog *log) : log_(log) {}

    // Writes the operator-log line of every noted repair whose line is not written yet (a line the log
    // holds already counts as written) and notes that. Returns the names a box has still to show, the
    // newest last; empty when there is nothing to show.
    QStringList Log();
    // A box naming `names` was painted on the screen: noted; the note goes once every repair it names
    // was both logged and shown and none holds the machine for what it lost.
    void Shown(const QStringList &names);

    // The operator's text of repairs that recovered nothing of what the damaged file held: where the
    // files went, what was lost and the roads out of the hold (text row 650), in the current language.
    static QString LostText(const QList<ParamRepairNote::Entry> &entries);

    // Called before each write of the note; tests end the process there. By default nothing.
    void SetFileStep(std::function<void()> step) { fileStep_ = std::move(step); }

private:
    void Step() const;

    OperatorLog *log_;
    std::function<void()> fileStep_;
};

// Holding back repeated identical log lines: a line is written once, its repeats within the next minute
// are only counted, and the count goes out with the first repeat after that minute. Keeps a flood of the
// same refusal or the same warning from filling the logs.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

class RepeatLimiter
{
public:
    static constexpr qint64 WindowMs = 60000;

    struct Decision
    {
        bool write = false;  // write the line now
        int suppressed = 0;  // repeats held back before it, to be reported first (only when write)
        // " (N more <what> in the last minute)" for the line's end when repeats were held back, else empty.
        QString HeldBack(const QString &what) const
        {
            return suppressed > 0 ? QStringLiteral(" (%1 more %2 in the last minute)").arg(suppressed).arg(what)
                                  : QString();
        }
    };

    // What to do with `line` at `nowMs` (a clock in milliseconds that does not run backwards).
    Decision Pass(const QString &line, qint64 nowMs);

private:
    struct Entry
    {
        qint64 writtenAt = 0;
        int suppressed = 0;
    };
    // More distinct lines than this: those written over a minute ago are forgotten.
    static constexpr int PruneAbove = 256;
    QHash<QString, Entry> entries_;
};

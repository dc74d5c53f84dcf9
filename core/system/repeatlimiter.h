// Holding back repeated log lines, the one place that decides whether a line is said again. Pass: a line
// is written once, its repeats within the next minute are only counted, and the count goes out with the
// first repeat after that minute; keeps a flood of the same refusal or warning from filling the logs.
// First: a line said once however long its cause lasts, until the caller forgets it (the cause went away).
#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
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

    // True the first time `key` of `group` comes (the line is to be said), false for every later time
    // until Forget(group). A group with one line passes no key.
    bool First(const QString &group, const QString &key = QString());
    // Every key of `group` is said again at its next First.
    void Forget(const QString &group);

private:
    struct Entry
    {
        qint64 writtenAt = 0;
        int suppressed = 0;
    };
    // More distinct lines than this: those written over a minute ago are forgotten.
    static constexpr int PruneAbove = 256;
    // Any thread may ask (library callbacks, reconnect threads, the GUI thread).
    QMutex mutex_;
    QHash<QString, Entry> entries_;
    QHash<QString, QSet<QString>> said_;
};

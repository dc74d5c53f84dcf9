// Rate limit of the touch log.
#include "mainwindow/touchlog.h"

#include <QDateTime>

namespace {
std::function<qint64()> clockFunction;
bool anyLogged = false;
qint64 lastLogged = 0;
}  // namespace

void TouchLog::SetClock(std::function<qint64()> clock)
{
    clockFunction = std::move(clock);
}

qint64 TouchLog::Now()
{
    return clockFunction ? clockFunction() : QDateTime::currentMSecsSinceEpoch();
}

bool TouchLog::Due(qint64 nowMs)
{
    // After a press logged at 5000, one at 6000 is refused and one at 6001 passes. A refused press
    // leaves lastLogged alone, so steady tapping still gets logged.
    if (anyLogged && nowMs - lastLogged <= MinGapMs)
        return false;
    anyLogged = true;
    lastLogged = nowMs;
    return true;
}

void TouchLog::Reset()
{
    // Clearing the flag makes the next press due whatever its time.
    anyLogged = false;
    lastLogged = 0;
}

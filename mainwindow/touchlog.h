// The rate limit of the touch log: a press is logged only when more than a second has passed since the
// last logged one, so a busy operator does not flood the log.
#pragma once

#include <QtGlobal>
#include <functional>

class TouchLog
{
public:
    static constexpr qint64 MinGapMs = 1000;

    // Milliseconds since the epoch; tests inject a clock (null puts the system clock back).
    static void SetClock(std::function<qint64()> clock);
    static qint64 Now();

    // True for the first press and for a press more than MinGapMs after the last logged one, which it
    // then becomes. Process-wide.
    static bool Due(qint64 nowMs);
    // Forgets the last logged press.
    static void Reset();
};

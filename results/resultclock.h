// The local time and the waits of the result services, in one place so tests can drive the day rotation
// and the picture names with a clock of their own instead of sleeping.
#pragma once

#include <QDateTime>

#include <functional>

class ResultClock
{
public:
    // The current local date and time.
    static QDateTime Now();

    // Blocks the calling thread for `ms` milliseconds (or lets the test clock advance).
    static void Sleep(int ms);

    // Replaces the clock for the whole process; either function may be empty to keep the real one.
    static void SetForTest(std::function<QDateTime()> now, std::function<void(int)> sleep);

    // Back to the system clock and real sleeps.
    static void Reset();
};

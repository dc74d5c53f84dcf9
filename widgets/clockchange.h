// Sets the system clock through the operating-system actions and says how it went, so the clock
// dialogs can show a failure instead of going on as if the clock had been set.
#pragma once

#include <QDateTime>

class ClockChange
{
public:
    enum Outcome {
        Set,         // "date -s" and "hwclock --systohc" both ended with exit code 0
        LoggedOnly,  // log-only mode: the commands were only logged
        Failed       // a command did not start, did not end in time or failed
    };

    static Outcome Apply(const QDateTime &time);
};

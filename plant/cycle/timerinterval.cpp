// Bounded timer intervals from record slots.
#include "plant/cycle/timerinterval.h"

#include <QtDebug>

namespace TimerInterval {

// Bounds delays in their own unit before FromSlot converts them, so its product stays within MaxMs
// and fits an int.
qint64 ClampUnits(int slot, qint64 units, qint64 unitMs)
{
    // Rounds down: units of 1000 ms allow 3600. unitMs must be above zero.
    const qint64 maxUnits = MaxMs / unitMs;
    if (units >= 0 && units <= maxUnits)
        return units;
    const qint64 clamped = units < 0 ? 0 : maxUnits;
    qWarning().noquote() << QStringLiteral("record slot %1 gives a timer of %2 ms; %3 ms taken instead")
                                .arg(slot)
                                .arg(units * unitMs)
                                .arg(clamped * unitMs);
    return clamped;
}

int FromSlot(int slot, qint64 value, qint64 unitMs)
{
    return int(ClampUnits(slot, value, unitMs) * unitMs);
}

}  // namespace TimerInterval

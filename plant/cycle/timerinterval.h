// Timer intervals made from stored record values: computed in 64 bits and kept within 0 and an hour, so a
// damaged or hostile value can neither overflow into a negative interval (which Qt refuses, leaving the
// timer off) nor stretch a timer past any moulding cycle.
#pragma once

#include <QtGlobal>

namespace TimerInterval {

constexpr qint64 MaxMs = 3600 * 1000;

// `value` of record slot `slot` times `unitMs`, within 0 and MaxMs; a WARNING names the slot when the
// value had to be brought into that range.
int FromSlot(int slot, qint64 value, qint64 unitMs);

// A sum of stored delays in `unitMs` units kept within 0 and MaxMs (in the same units), with a WARNING
// naming the slot whose value was added last.
qint64 ClampUnits(int slot, qint64 units, qint64 unitMs);

}  // namespace TimerInterval

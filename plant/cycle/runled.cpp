// Run LED blinking.
#include "plant/cycle/runled.h"

#include "core/system/boardhelpers.h"

namespace {
// Writes one LED level per call; litLast flips before it is read, so the first running call lights
// it.
constexpr int StoppedState = 3;
bool litLast = false;
}  // namespace

int RunLed::Tick(int detectionState)
{
    int level = Led::Dark;
    if (detectionState != StoppedState) {
        litLast = !litLast;
        level = litLast ? Led::Lit : Led::Dark;
    }
    SetLed(Led::RunGreen, level);
    return level;
}

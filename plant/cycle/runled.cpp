// Run LED blinking.
#include "plant/cycle/runled.h"

#include "core/system/boardhelpers.h"

namespace {
constexpr int RunGreenLine = 2;
constexpr int StoppedState = 3;
bool litLast = false;
}  // namespace

int RunLed::Tick(int detectionState)
{
    int level = 1;
    if (detectionState != StoppedState) {
        litLast = !litLast;
        level = litLast ? 0 : 1;
    }
    SetLed(RunGreenLine, level);
    return level;
}

// Start and stop rules of detection.
#include "plant/cycle/detectionrules.h"

#include "core/params/sysparam.h"
#include "plant/cycle/cyclestate.h"
#include "core/system/boardhelpers.h"

namespace DetectionRules {

namespace {
inline int S(const SysParam &p, int slot) { return p.slot[slot]; }
}  // namespace

QList<int> StartOutputs(const SysParam &p)
{
    using namespace Slot;
    const bool closeCutsEjector = S(p, CloseCutsEjector) != 0;
    // All three are needed. With an ejector pulse of 0, CheckNG would start no timer to block the
    // ejector again after a product OK.
    const bool separatedPulse = S(p, SignalSeparation) == 1 && S(p, ProductOkCutsEjector) != 0 && S(p, EjectorPulse) > 0;
    if (closeCutsEjector || separatedPulse)
        return {CycleState::OutputEjector};
    return {};
}

bool StartHoldsClose(const SysParam &p)
{
    // The same pair of conditions under which CheckNG times the release after a cavity OK.
    return S(p, Slot::CavityOkCutsClose) != 0 && S(p, Slot::ClampPulse) > 0;
}

QList<int> StopOutputs(const SysParam &p)
{
    // Exactly 1 counts as set; another non-zero value gives an empty list.
    if (S(p, Slot::StopForbidsClose) == 1)
        return {CycleState::OutputClose};
    return {};
}

StopCheck StopAccess(const SysParam &p)
{
    // A stop password with protection off (1 and 0) gives PasswordBox; 1 and 1 gives Permission.
    if (S(p, Slot::StopDetectNeedsPassword) == 0 || S(p, Slot::PasswordOn) != 0)
        return StopCheck::Permission;
    return StopCheck::PasswordBox;
}

BackTrainOutputs BackTrainOutputsFor(const SysParam &p)
{
    using namespace Slot;
    BackTrainOutputs out;
    // The defaults are returned: change is false, so ejectorOn carries no meaning.
    if (S(p, OkNgPulses) != 0)
        return out;
    out.change = true;
    // Repeats the condition of step 8 in CheckNG, narrowed to IO mode 0.
    out.ejectorOn = S(p, CloseCutsEjector) != 0 && S(p, PositionEnabled0) != 0 && S(p, ProductNoEjector) == 0 &&
                    S(p, ProductNgEjectorPulse) == 0 && S(p, IoMode) == 0;
    return out;
}

QList<QPair<int, int>> StartStopLeds(bool started)
{
    if (started)
        return {{Led::StopRed, Led::Dark}, {Led::RunGreen, Led::Lit}};
    return {{Led::StopRed, Led::Lit}, {Led::RunGreen, Led::Dark}};
}

}  // namespace DetectionRules

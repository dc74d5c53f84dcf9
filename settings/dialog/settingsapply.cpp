// Settings apply decisions over the live and working records.
#include "settings/dialog/settingsapply.h"

#include <cstring>

#include "core/system/globals.h"

// Decides what a settings apply must refuse, push back, prepare again and announce, without
// touching cameras or boxes itself. The constructor copies both records and works out the combined
// flags once, so Changed() and the questions built on it keep answering for the old and new values
// after the caller has overwritten the live record. Check() comes first, then DeriveSlots() on the
// caller's own working record, then the follow-up questions. What DeriveSlots() writes is not seen
// by Changed(), which compares the copies taken earlier.
SettingsApply::SettingsApply(const SysParam &live, const SysParam &edit, int cameraCount)
    : live_(live), edit_(edit), cameraCount_(cameraCount)
{
    equal_ = std::memcmp(live_.slot, edit_.slot, sizeof live_.slot) == 0;
    correction_ = Changed(Slot::MotionCorrection) || Changed(Slot::LocatorRotationRange);
    for (int c = 0; c < MaxCameras; ++c) {
        colour_ = colour_ || Changed(Slot::ColourMode0 + c);
        enable_ = enable_ || Changed(Slot::CameraEnabled0 + c);
    }
}

SettingsApply::Refusal SettingsApply::Check() const
{
    static const int algorithms[] = {Slot::DefectCheckOn, Slot::SpotCheckOn, Slot::WhiteSpotCheckOn,
                                     Slot::WhiteSpotCountCheckOn, Slot::BlackSpotCheckOn,
                                     Slot::SimilarityCheckOn, Slot::TemperatureAlarmCheckOn};
    bool any = false;
    for (int slot : algorithms)
        any = any || edit_.slot[slot] != 0;
    if (!any)
        return Refusal::NoAlgorithm;
    // Only cameras in use count: with cameraCount_ 2 and just the third camera's slot switched on,
    // the answer is NoCamera. The second bound keeps the index inside the per-camera slots.
    for (int c = 0; c < cameraCount_ && c < MaxCameras; ++c) {
        if (edit_.slot[Slot::CameraEnabled0 + c] != 0)
            return Refusal::None;
    }
    return Refusal::NoCamera;
}

int SettingsApply::PushBacks(int c) const
{
    int push = 0;
    // AutoExposure and AutoWideDynamic are single slots shared by the cameras, so a change of
    // either sets its bit for whichever camera is asked about. A changed exposure and mirror give
    // 1 | 64 = 65.
    if (Changed(Slot::Exposure0 + c) || Changed(Slot::AutoExposure))
        push |= PushExposure;
    if (Changed(Slot::Gain0 + c))
        push |= PushGain;
    if (Changed(Slot::Sharpness0 + c))
        push |= PushSharpness;
    if (Changed(Slot::Contrast0 + c))
        push |= PushContrast;
    if (Changed(Slot::Gamma0 + c))
        push |= PushGamma;
    if (Changed(Slot::AutoWideDynamic))
        push |= PushAutoWdr;
    if (Changed(Slot::MirrorHorizontal0 + c) || Changed(Slot::MirrorVertical0 + c))
        push |= PushMirror;
    return push;
}

// Works in place on the record passed in. The chosen mode is copied to IoMode before anything
// reads it, as the branches below depend on it; a mode other than 0, 1 or 2 derives no positions,
// triggers or polarities and returns -1.
int SettingsApply::DeriveSlots(SysParam &e)
{
    int *s = e.slot;
    // Positions 0 and 1 are the left mould's product and cavity, 2 and 3 the right mould's.
    int *enabled = s + Slot::PositionEnabled0;
    int *trigger = s + Slot::TriggerInput0;
    s[Slot::IoMode] = s[Slot::IoModeChosen];
    s[Slot::AppliedUnused305] = 4;
    const int mode = s[Slot::IoMode];
    const int product = s[Slot::ProductDetection] != 0 ? 1 : 0;
    const int semi = s[Slot::SemiAuto] != 0;
    int side = -1;
    if (mode == 0) {
        enabled[0] = s[Slot::ProductDetection];
        enabled[1] = 1;
        trigger[0] = 0;
        trigger[1] = semi ? 2 : 0;
        // The level is the inverse of the switch: ProductNgEjectorPulse on gives 0 for output bits
        // 5 to 7, off gives 1.
        const int level = s[Slot::ProductNgEjectorPulse] != 0 ? 0 : 1;
        for (int bit = 5; bit <= 7; ++bit)
            s[Slot::OutputPolarity0 + bit] = level;
        return side;
    }
    if (mode != 1 && mode != 2)
        return side;
    switch (s[Slot::IoSubMode]) {
    case 0:
        enabled[0] = product;
        enabled[1] = 1;
        enabled[2] = 0;
        enabled[3] = 0;
        side = 1;
        if (mode == 1)
            trigger[1] = 2;
        else
            trigger[0] = 0;
        break;
    case 1:
        enabled[2] = product;
        enabled[3] = 1;
        enabled[0] = 0;
        enabled[1] = 0;
        side = 0;
        if (mode == 1)
            trigger[1] = 3;
        else
            trigger[0] = 3;
        break;
    default:
        // Both moulds are watched here, so side stays -1 and the caller leaves the mould side as
        // it is.
        enabled[0] = enabled[2] = product;
        enabled[1] = 1;
        enabled[3] = 1;
        if (mode == 1)
            trigger[1] = 255;
        else
            trigger[0] = 255;
        break;
    }
    // Must follow the switch, because mode 2 copies the trigger[0] just chosen there. Mode 2 with
    // sub mode 1 gives trigger[0] = 3, and trigger[1] = 3 as well, or 2 when SemiAuto is on.
    if (mode == 1)
        trigger[0] = 0;
    else
        trigger[1] = semi ? 2 : trigger[0];
    return side;
}

bool SettingsApply::ReinitEngines() const
{
    return correction_ || Changed(Slot::IoSubMode) || Changed(Slot::LocatorMaxOffset);
}

bool SettingsApply::CavityRuleChanged() const
{
    return Changed(Slot::ProductDetection) || Changed(Slot::CavityUsesProductParams) || Changed(Slot::IoSubMode);
}

bool SettingsApply::RetrainOnly() const
{
    // A cavity rule change already trains the enabled positions, so the factor alone matters only
    // when that path is not taken.
    return !CavityRuleChanged() && Changed(Slot::DefectFactor);
}

bool SettingsApply::CavityFollowsProduct(const SysParam &r)
{
    if (r.slot[Slot::CavityUsesProductParams] == 0)
        return false;
    // Reads the mode in use, not the chosen one, so the record must have been through
    // DeriveSlots() first. Mode 0 also needs product detection on; modes 1 and 2 do not.
    const int mode = r.slot[Slot::IoMode];
    return (mode == 0 && r.slot[Slot::ProductDetection] != 0) || mode == 1 || mode == 2;
}

QList<int> SettingsApply::RestartNoteRows() const
{
    // Each row is added once however many of its slots changed: new NgPicturesKept and
    // OkPicturesKept values with a new SerialPortIndex give 276, 309.
    QList<int> rows;
    if (Changed(Slot::TemplatesKept) || Changed(Slot::NgPicturesKept) || Changed(Slot::OkPicturesKept))
        rows << 276;
    if (Changed(Slot::SerialPortIndex) || colour_ || Changed(Slot::GreyChannel) || Changed(Slot::LensOptimisationOff))
        rows << 309;
    // The number of detection positions follows the IO mode only at the next start.
    if (Changed(Slot::IoModeChosen) || Changed(Slot::IoMode))
        rows << 277;
    return rows;
}

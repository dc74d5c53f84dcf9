// Settings apply decisions over the live and working records.
#include "settings/dialog/settingsapply.h"

#include <cstring>

#include "core/system/globals.h"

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
    for (int c = 0; c < cameraCount_ && c < MaxCameras; ++c) {
        if (edit_.slot[Slot::CameraEnabled0 + c] != 0)
            return Refusal::None;
    }
    return Refusal::NoCamera;
}

int SettingsApply::PushBacks(int c) const
{
    int push = 0;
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

int SettingsApply::DeriveSlots(SysParam &e)
{
    int *s = e.slot;
    s[Slot::IoMode] = s[Slot::IoModeChosen];
    s[305] = 4;
    const int mode = s[Slot::IoMode];
    const int product = s[Slot::ProductDetection] != 0 ? 1 : 0;
    const int semi = s[Slot::SemiAuto] != 0;
    int side = -1;
    if (mode == 0) {
        s[119] = s[Slot::ProductDetection];
        s[120] = 1;
        s[81] = 0;
        s[82] = semi ? 2 : 0;
        const int level = s[Slot::ProductNgEjectorPulse] != 0 ? 0 : 1;
        s[113] = s[114] = s[115] = level;
        return side;
    }
    if (mode != 1 && mode != 2)
        return side;
    switch (s[Slot::IoSubMode]) {
    case 0:
        s[119] = product;
        s[120] = 1;
        s[121] = 0;
        s[122] = 0;
        side = 1;
        if (mode == 1)
            s[82] = 2;
        else
            s[81] = 0;
        break;
    case 1:
        s[121] = product;
        s[122] = 1;
        s[119] = 0;
        s[120] = 0;
        side = 0;
        if (mode == 1)
            s[82] = 3;
        else
            s[81] = 3;
        break;
    default:
        s[119] = s[121] = product;
        s[120] = 1;
        s[122] = 1;
        if (mode == 1)
            s[82] = 255;
        else
            s[81] = 255;
        break;
    }
    if (mode == 1)
        s[81] = 0;
    else
        s[82] = semi ? 2 : s[81];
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
    return !CavityRuleChanged() && Changed(Slot::DefectFactor);
}

bool SettingsApply::CavityFollowsProduct(const SysParam &r)
{
    if (r.slot[Slot::CavityUsesProductParams] == 0)
        return false;
    const int mode = r.slot[Slot::IoMode];
    return (mode == 0 && r.slot[Slot::ProductDetection] != 0) || mode == 1 || mode == 2;
}

QList<int> SettingsApply::RestartNoteRows() const
{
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

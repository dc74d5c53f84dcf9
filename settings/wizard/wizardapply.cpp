// Wizard apply decisions.
#include "settings/wizard/wizardapply.h"

#include <cstring>

#include "core/params/sysparam.h"

namespace {
bool Differs(const SysParam &a, const SysParam &b, int slot)
{
    return a.slot[slot] != b.slot[slot];
}
}  // namespace

int WizardApply::LoweredAccessLevel(int level, const SysParam &live)
{
    if (level != 2)
        return level;
    return live.slot[Slot::PasswordOn] ? 1 : 0;
}

void WizardApply::Normalise(SysParam &work)
{
    work.slot[Slot::AutoWideDynamic] = work.slot[Slot::AutoWideDynamic] ? 1 : 0;
    for (int slot : {Slot::SpotCheckOn, Slot::WhiteSpotCheckOn, Slot::BlackSpotCheckOn, Slot::WhiteSpotCountCheckOn,
                     Slot::TemperatureAlarmCheckOn}) {
        if (work.slot[slot])
            work.slot[Slot::ShowDetails] = 1;
    }
}

bool WizardApply::AlgorithmsOff(const SysParam &work)
{
    for (int slot : {Slot::DefectCheckOn, Slot::SpotCheckOn, Slot::WhiteSpotCheckOn, Slot::WhiteSpotCountCheckOn,
                     Slot::BlackSpotCheckOn, Slot::SimilarityCheckOn, Slot::TemperatureAlarmCheckOn}) {
        if (work.slot[slot])
            return false;
    }
    return true;
}

bool WizardApply::Equal(const SysParam &a, const SysParam &b)
{
    return std::memcmp(a.slot, b.slot, sizeof(a.slot)) == 0;
}

QList<WizardApply::Push> WizardApply::DeclinedPushes(const SysParam &live, const SysParam &work, int cameraCount)
{
    QList<Push> pushes;
    const bool wdr = Differs(live, work, Slot::AutoWideDynamic);
    for (int c = 0; c < cameraCount && c < 8; ++c) {
        const struct
        {
            int slot;
            Setting setting;
        } values[] = {{Slot::Exposure0 + c, Setting::Exposure}, {Slot::Gain0 + c, Setting::Gain},
                      {Slot::Sharpness0 + c, Setting::Sharpness}, {Slot::Contrast0 + c, Setting::Contrast},
                      {Slot::Gamma0 + c, Setting::Gamma}};
        for (const auto &v : values) {
            if (Differs(live, work, v.slot))
                pushes.append({c, v.setting});
        }
        if (wdr)
            pushes.append({c, Setting::AutoWdr});
    }
    return pushes;
}

QList<WizardApply::FollowUp> WizardApply::FollowUps(const SysParam &old, const SysParam &now, int cameraCount,
                                                    int detectCount)
{
    QList<FollowUp> work;
    auto changed = [&](int slot) { return Differs(old, now, slot); };
    auto enabled = [&](int k) { return now.slot[Slot::PositionEnabled0 + k] != 0; };
    const bool correction = changed(Slot::MotionCorrection) || changed(Slot::LocatorRotationRange);
    const bool offset = changed(Slot::LocatorMaxOffset);
    if (changed(Slot::ExternalTrigger)) {
        for (int c = 0; c < cameraCount; ++c)
            work.append({Work::TriggerModeOff, c, -1});
    }
    if (changed(Slot::FrameRateIndex))
        work.append({Work::FrameRate, -1, -1});
    if (correction || changed(Slot::IoSubMode) || offset) {
        for (int c = 0; c < cameraCount; ++c) {
            for (int k = 0; k < detectCount; ++k) {
                if (!enabled(k))
                    continue;
                work.append({Work::InitLocate, c, k});
                work.append({Work::InitRegister, c, k});
            }
        }
    }
    if (changed(Slot::ProductDetection) || changed(Slot::CavityUsesProductParams) || changed(Slot::IoSubMode)) {
        const int mode = now.slot[Slot::IoMode];
        const bool copy = now.slot[Slot::CavityUsesProductParams] &&
                          ((mode == 0 && now.slot[Slot::ProductDetection]) || mode == 1 || mode == 2);
        for (int c = 0; c < cameraCount; ++c) {
            if (copy)
                work.append({Work::CopyCavity, c, -1});
            for (int k = 0; k < detectCount; ++k) {
                if (!enabled(k))
                    continue;
                if (!correction && !offset)
                    work.append({Work::InitLocate, c, k});
                work.append({Work::Train, c, k});
            }
        }
    } else if (changed(Slot::DefectFactor)) {
        for (int c = 0; c < cameraCount; ++c) {
            for (int k = 0; k < detectCount; ++k) {
                if (enabled(k))
                    work.append({Work::Train, c, k});
            }
        }
    }
    return work;
}

QList<int> WizardApply::RestartNotes(const SysParam &old, const SysParam &now)
{
    QList<int> rows;
    auto changed = [&](int slot) { return Differs(old, now, slot); };
    if (changed(Slot::TemplatesKept) || changed(Slot::NgPicturesKept) || changed(Slot::OkPicturesKept))
        rows.append(276);
    if (changed(Slot::SerialPortIndex) || changed(Slot::GreyChannel) || changed(Slot::LensOptimisationOff))
        rows.append(309);
    return rows;
}

// The decisions of a settings apply, kept apart from the boxes: the refusals, the comparison of the
// working record with the live one, the slots derived from the IO mode, the camera values to push back
// after a declined apply, the follow-up work and the restart notes.
#pragma once

#include <QList>

#include "core/params/sysparam.h"

class SettingsApply
{
public:
    enum class Refusal { None, NoAlgorithm, NoCamera };
    // Camera setters to push back after a declined apply (a bit set).
    enum Push { PushExposure = 1, PushGain = 2, PushSharpness = 4, PushContrast = 8, PushGamma = 16,
                PushAutoWdr = 32, PushMirror = 64 };

    // Compares `live` with `edit` (the working record as the tabs stored it).
    SettingsApply(const SysParam &live, const SysParam &edit, int cameraCount);

    // No detection algorithm switched on comes first, then no camera in use switched on.
    Refusal Check() const;
    // All slots and the password text equal: nothing to ask, log or save.
    bool RecordsEqual() const { return equal_; }

    // The setters camera c needs to get its live values back.
    int PushBacks(int camera) const;

    // Copies the edited IO mode into the mode in use and derives the enabled positions, trigger inputs
    // and output polarities from it. Returns the mould side (1 left, 0 right) or -1 to leave it.
    static int DeriveSlots(SysParam &edit);

    // Follow-up of a confirmed apply.
    bool Changed(int slot) const { return live_.slot[slot] != edit_.slot[slot]; }
    bool CorrectionChanged() const { return correction_; }
    bool EnableChanged() const { return enable_; }
    // Locator and registration prepared again on every enabled position.
    bool ReinitEngines() const;
    // The cavity-follows-product rule to run (then locate, when ReinitEngines() did not, and train).
    bool CavityRuleChanged() const;
    // Otherwise only the difference factor changed: train again.
    bool RetrainOnly() const;
    // Whether the cavity copy applies to the record in force now (`record` after the apply).
    static bool CavityFollowsProduct(const SysParam &record);
    // Text rows of the restart notes, in the order they are shown.
    QList<int> RestartNoteRows() const;

private:
    SysParam live_;
    SysParam edit_;
    int cameraCount_;
    bool equal_ = false;
    bool correction_ = false;
    bool colour_ = false;
    bool enable_ = false;
};

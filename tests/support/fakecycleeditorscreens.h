// What the cycle asks of the editor's screens, for tests of the plant with no window: what stands in
// front, the editor's image source, the access check and the editor opened for the check answered with
// set values.
#pragma once

#include "plant/cycle/cycleeditorscreens.h"

class FakeCycleEditorScreens : public CycleEditorScreens
{
public:
    bool SettingsWizardShown() const override { return wizardShown; }
    bool EditorColumnShown() const override { return editorShown; }
    void HideSettingsWizard() override { wizardShown = false; }
    bool ImageSourceLiveOrUnset() const override { return liveSource; }
    int CheckPermission() override { return permission; }
    void OpenEditorForCheck() override { ++checkEditorOpens; }

    int permission = 2;
    bool wizardShown = false;
    bool editorShown = false;
    bool liveSource = true;
    int checkEditorOpens = 0;
};

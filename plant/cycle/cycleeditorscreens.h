// What the machine cycle asks of the editor's and the settings wizard's screens, which only they know:
// whether the editor column or the settings wizard stands in front, the wizard hidden, the editor's image
// source, the access question and the editor opened for the check after re-sampling. The editor's screens
// implement it; tests give a double with set answers.
#pragma once

class CycleEditorScreens
{
public:
    virtual ~CycleEditorScreens() = default;

    // Which screens stand in front, and the settings wizard hidden.
    virtual bool SettingsWizardShown() const = 0;
    virtual bool EditorColumnShown() const = 0;
    virtual void HideSettingsWizard() = 0;
    // The editor's image source is live or unset (the camera views show the frame evaluated).
    virtual bool ImageSourceLiveOrUnset() const = 0;

    // The access level to act with (a password box when needed); 0 refuses.
    virtual int CheckPermission() = 0;
    // The editor opened on the new templates after re-sampling (view mode already 3).
    virtual void OpenEditorForCheck() = 0;
};

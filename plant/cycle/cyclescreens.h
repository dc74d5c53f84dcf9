// What the machine cycle needs of the screens, which only a screen can do: show a verdict, open the NG
// view and re-check it there, open the editor for the check after re-sampling with the access question
// before it, and know whether the settings wizard or the editor column stands in front. The plant's
// screens implement it; tests give a double that records what was shown.
#pragma once

#include "results/camerareportitem.h"

class CycleScreens
{
public:
    virtual ~CycleScreens() = default;

    // The verdict shown: a camera panel's report table, and the window repainted.
    virtual void SetReportItems(int camera, const CameraReportItems &items) = 0;
    virtual void Repaint() = 0;

    // The NG view after an NG stop (the view mode is already 2): camera selection, help and settings
    // wizard hidden, live source, the editor entered, panels, bottom bar and side menu; and back.
    virtual void EnterNgView() = 0;
    virtual void LeaveNgView() = 0;
    // The editor's re-check of the shown images: evaluates the position again and decides.
    virtual void ReCheckShown() = 0;

    // The access level to act with (may ask for a password).
    virtual int CheckPermission() = 0;
    // The editor opened on the new templates after re-sampling (view mode already 3).
    virtual void OpenEditorForCheck() = 0;

    // Which screens stand in front, and the settings wizard hidden.
    virtual bool SettingsWizardShown() const = 0;
    virtual bool EditorColumnShown() const = 0;
    virtual void HideSettingsWizard() = 0;
    // The editor's image source is live or unset (the camera views show the frame evaluated).
    virtual bool ImageSourceLiveOrUnset() const = 0;
};

// What the ROI and template editor column and the image picker ask of the screens, which only a screen
// knows: the camera shown and the camera grid, the camera views and their panels, the image picker, the
// keypad, the zoom, the view mode shown, the help viewer, the window's height, the access check and the
// password box. The window implements it; until it is installed a built-in host answers (all cameras'
// panels shown, no camera views, access granted, the camera shown kept), so the column and the picker
// also work on their own. The running plant's part is the editor's host (EditorHost).
#pragma once

#include "core/system/hostslot.h"
#include "plant/mouldrecheck.h"

class CammerWidget;

class EditorScreens : public HostSlot<EditorScreens>, public MouldReCheck::Screens
{
public:
    EditorScreens() = default;
    ~EditorScreens() override;
    EditorScreens(const EditorScreens &) = delete;
    EditorScreens &operator=(const EditorScreens &) = delete;

    // The camera shown alone, or CameraCount while all are shown; the camera grid is not laid out again.
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    // Lays the camera grid out again for the selected camera.
    void ChangeCamera() override;
    // The access level to act with (a password box when needed); 0 refuses.
    int CheckPermission() override;

    // Repaints the main window and the camera views.
    virtual void Repaint();
    // The panels' titles and the side column set for view mode `viewMode`.
    virtual void ShowViewMode(int viewMode);
    // The character keypad hidden (its typing ended); the image picker hidden, and a position clicked in it.
    virtual void HideCharKeypad();
    virtual void HidePicker();
    virtual void SelectPickerDetect(int position);
    // Height of the main window (the picker stands 60 pixels shorter).
    virtual int WindowHeight() const;
    // Zoom back to 1, and the zoom slider shown or hidden.
    virtual void ZoomToMin();
    virtual void SetZoomSliderVisible(bool visible);
    // The panel of `camera` is shown (enabled camera); the view of `camera`, null when there is none.
    virtual bool IsPanelVisible(int camera) const;
    virtual CammerWidget *CameraView(int camera) const;
    // The help viewer shown on its alarm page.
    virtual void ShowAlarmHelp();
    // The password box for level 1: true when it was accepted and left an access level above 0.
    virtual bool AskPassword();

private:
    int selectedCamera_ = 0;
};

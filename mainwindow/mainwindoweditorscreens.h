// The main window as the editor column's and the picker's screens and as what the cycle asks of the
// editor's screens: the camera shown and the grid, the camera views and their panels, the picker, keypad
// and zoom, the view mode shown, the help viewer, the window's height, the access check and the password
// box; the editor column and the settings wizard in front, the editor's image source and the editor
// opened for the check.
#pragma once

#include "plant/cycle/cycleeditorscreens.h"
#include "roieditor/editorscreens.h"

class MoJuWizard;
struct WindowViewState;
struct WindowWidgets;

class MainWindowEditorScreens : public EditorScreens, public CycleEditorScreens
{
public:
    MainWindowEditorScreens(MoJuWizard &window, WindowViewState &view, WindowWidgets &widgets)
        : w_(window), view_(view), ui_(widgets)
    {
    }

    void Repaint() override;
    void ShowViewMode(int viewMode) override;
    void HideCharKeypad() override;
    void HidePicker() override;
    void SelectPickerDetect(int position) override;
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    void ChangeCamera() override;
    int WindowHeight() const override;
    void ZoomToMin() override;
    void SetZoomSliderVisible(bool visible) override;
    bool IsPanelVisible(int camera) const override;
    CammerWidget *CameraView(int camera) const override;
    void ShowAlarmHelp() override;
    int CheckPermission() override;
    bool AskPassword() override;
    bool SettingsWizardShown() const override;
    bool EditorColumnShown() const override;
    void HideSettingsWizard() override;
    bool ImageSourceLiveOrUnset() const override;
    void OpenEditorForCheck() override;

private:
    MoJuWizard &w_;
    WindowViewState &view_;
    WindowWidgets &ui_;
};

// The main window as what the plant's editor host and the cycle ask of the editor's screens: the editor's
// tools and position, the camera shown and the grid, the camera views, the picker, keypad and zoom, the
// view mode shown, the help viewer, the access check and the password box, the editor column and the
// settings wizard in front, the editor's image source and the editor opened for the check.
#pragma once

#include "plant/editorscreens.h"

class MoJuWizard;
struct WindowViewState;
struct WindowWidgets;

class MainWindowEditorScreens : public EditorScreens
{
public:
    MainWindowEditorScreens(MoJuWizard &window, WindowViewState &view, WindowWidgets &widgets)
        : w_(window), view_(view), ui_(widgets)
    {
    }

    void EndDrawing() override;
    void Repaint() override;
    void ShowViewMode(int viewMode) override;
    void HideCharKeypad() override;
    void HidePicker() override;
    void SelectPickerDetect(int position) override;
    void SetEditPosition(int position) override;
    int EditPosition() const override;
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    void ChangeCamera() override;
    int WindowHeight() const override;
    void ZoomToMin() override;
    void SetZoomSliderVisible(bool visible) override;
    bool IsPanelVisible(int camera) const override;
    CammerWidget *CameraView(int camera) const override;
    int DrawMode() const override;
    void SetDrawMode(int mode) override;
    bool Freehand() const override;
    void SetFreehand(bool freehand) override;
    bool CopyRequest() const override;
    void SetCopyRequest(bool request) override;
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

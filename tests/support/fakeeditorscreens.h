// The editor screens for tests of the plant with no window: the editor's tools, position and camera shown
// kept in plain members, what the editor's host and the cycle ask of the screens recorded, and what stands
// in front, the editor's image source, the access check and the password box answered with set values.
#pragma once

#include <QList>

#include "plant/editorscreens.h"

class FakeEditorScreens : public EditorScreens
{
public:
    void EndDrawing() override { drawMode = 0; }
    void Repaint() override { ++repaints; }
    void ShowViewMode(int viewMode) override { viewModesShown << viewMode; }
    void HideCharKeypad() override { ++keypadHides; }
    void HidePicker() override { ++pickerHides; }
    void SelectPickerDetect(int position) override { pickerDetects << position; }
    void SetEditPosition(int position) override { editPosition = position; }
    int EditPosition() const override { return editPosition; }
    int SelectedCamera() const override { return selectedCamera; }
    void SetSelectedCamera(int camera) override { selectedCamera = camera; }
    void ChangeCamera() override { ++gridLayouts; }
    int WindowHeight() const override { return 1017; }
    void ZoomToMin() override { ++zoomResets; }
    void SetZoomSliderVisible(bool visible) override { zoomSliderVisible = visible; }
    bool IsPanelVisible(int) const override { return true; }
    CammerWidget *CameraView(int) const override { return nullptr; }
    int DrawMode() const override { return drawMode; }
    void SetDrawMode(int mode) override { drawMode = mode; }
    bool Freehand() const override { return freehand; }
    void SetFreehand(bool on) override { freehand = on; }
    bool CopyRequest() const override { return copyRequest; }
    void SetCopyRequest(bool request) override { copyRequest = request; }
    void ShowAlarmHelp() override { ++alarmHelps; }
    int CheckPermission() override { return permission; }
    bool AskPassword() override { return passwordAccepted; }
    bool SettingsWizardShown() const override { return wizardShown; }
    bool EditorColumnShown() const override { return editorShown; }
    void HideSettingsWizard() override { wizardShown = false; }
    bool ImageSourceLiveOrUnset() const override { return liveSource; }
    void OpenEditorForCheck() override { ++checkEditorOpens; }

    int repaints = 0;
    QList<int> viewModesShown;
    int keypadHides = 0;
    int pickerHides = 0;
    QList<int> pickerDetects;
    int editPosition = 0;
    int selectedCamera = 0;
    int gridLayouts = 0;
    int zoomResets = 0;
    bool zoomSliderVisible = false;
    int drawMode = 0;
    bool freehand = false;
    bool copyRequest = false;
    int alarmHelps = 0;
    int permission = 2;
    bool passwordAccepted = true;
    bool wizardShown = false;
    bool editorShown = false;
    bool liveSource = true;
    int checkEditorOpens = 0;
};

// The main window as the host of its screen areas: the ROI editor column and image picker, the settings
// screens and the result screens each see only their own small interface, implemented here over the window.
#pragma once

#include "results/screens/resultscreenhost.h"
#include "roieditor/editorhost.h"
#include "settings/settingshost.h"

class MoJuWizard;
struct WindowViewState;

class MainWindowEditorHost : public EditorHost
{
public:
    MainWindowEditorHost(MoJuWizard &window, WindowViewState &view) : w_(window), view_(view) {}

    void EndDrawing() override;
    void InsertRecord(const QString &text) override;
    bool StageRecords(QSqlQuery query, const QStringList &lines) override;
    void WriteStagedRecords() override;
    void ReturnToNormalView() override;
    void ShowViewMode() override;
    void HideCharKeypad() override;
    void HidePicker() override;
    void SendParamToCameras() override;
    void SetEditPosition(int position) override;
    int EditPosition() const override;
    int CyclePosition() const override;
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    void ChangeCamera() override;
    int ViewMode() const override;
    int WindowHeight() const override;
    int CheckPermission() override;
    void AlarmOutputOff() override;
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
    void SelectPickerDetect(int position) override;
    void Repaint() override;
    void ShowAlarmHelp() override;

    CammerData *Camera(int camera) const override;
    CammerAlgorithm *Engine(int camera) const override;
    bool LastVerdictNg() const override;
    int PictureState(int camera, int position) const override;
    void SetPictureState(int camera, int position, int state) override;
    void ResetRun() override;
    void SetCameraMask(int kind, int mask) override;
    void RunAlgorithm(int camera, int position) override;
    void CheckNG(bool clearNg) override;
    void SetOutput(int index, bool on) override;
    void PublishOutputs() override;
    bool AskPassword() override;

private:
    MoJuWizard &w_;
    WindowViewState &view_;
};

class MainWindowSettingsHost : public SettingsHost
{
public:
    MainWindowSettingsHost(MoJuWizard &window, WindowViewState &view) : w_(window), view_(view) {}

    QWidget *Window() const override;
    int AccessLevel() const override;
    void SetAccessLevel(int level) override;
    bool CheckServicePermission() override;
    void InsertRecord(const QString &text) override;
    void ShowWizard() override;
    void ShowIoNames() override;
    bool FirstCameraSimulated() const override;
    bool LensOptimisedAtStartup() const override;
    bool RestartProgram() override;
    void ClearRecord() override;
    CameraLink *CameraView(int camera) const override;
    bool CameraIsThermal(int camera) const override;
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    void ChangeCammer() override;
    void RepaintCameras() override;
    void OneKeyExposure(int camera) override;
    QJsonObject AutoExposure(int camera, bool on) override;
    void ShowCameraOrder() override;
    void ApplyFrameRate() override;
    void ApplyCameraEnable() override;
    void InitLocate(int camera, int position) override;
    void InitRegister(int camera, int position) override;
    void Train(int camera, int position) override;
    void CopyCavityParams(int camera) override;
    void SetMouldSide(int side) override;
    void ApplyInactivityTimes() override;
    bool SaveAllAsTestImages() const override;
    void SetSaveAllAsTestImages(bool on) override;
    bool SaveLiveRecord() override;
    void ClearCounters(bool publish) override;
    void FlushAll() override;
    bool Reboot() override;
    bool PowerOff() override;
    void CloseCameras() override;
    void ExitProgram(int status) override;

private:
    MoJuWizard &w_;
    WindowViewState &view_;
};

class MainWindowResultScreenHost : public ResultScreenHost
{
public:
    explicit MainWindowResultScreenHost(MoJuWizard &window) : w_(window) {}

    QWidget *Window() const override;
    int AccessLevel() const override;
    void InsertRecord(const QString &text) override;

private:
    MoJuWizard &w_;
};

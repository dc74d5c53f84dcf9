// The main window as the host of its screen areas: the settings screens and the result screens each see
// only their own small interface, implemented here over the window (the editor's host is the plant's).
#pragma once

#include "results/screens/resultscreenhost.h"
#include "settings/settingshost.h"

// Declares two adapters that put the main window behind the interfaces of its screen areas, so
// those screens depend on a small interface instead of on the window class. The settings adapter
// works on the window, the view state and the widgets; the result adapter needs the window alone.
// Both hold references and own nothing, so the objects passed in must outlive them.
class MoJuWizard;
struct WindowViewState;
struct WindowWidgets;

class MainWindowSettingsHost : public SettingsHost
{
public:
    // Stores the references without using them, so the widgets may still be unbuilt at this point;
    // their pointers are tested when a call needs them.
    MainWindowSettingsHost(MoJuWizard &window, WindowViewState &view, WindowWidgets &widgets)
        : w_(window), view_(view), ui_(widgets)
    {
    }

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
    void HoldBeforeRestart() override;
    void HoldBeforeMachineEnd() override;
    void EndHoldBeforeRestart() override;
    QString CheckLogDay() override;
    // Gives nullptr for an index outside the cameras in use, so test the result before using it.
    CameraLink *CameraView(int camera) const override;
    bool CameraIsThermal(int camera) const override;
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    void ChangeCammer() override;
    void RepaintCameras() override;
    void OneKeyExposure(int camera) override;
    // Unlike OneKeyExposure, which can only switch on, this takes the state and returns the
    // camera's reply.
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
    // `publish` decides whether the cleared counts are also written out; they are saved in both
    // cases.
    void ClearCounters(bool publish) override;
    void FlushAll() override;
    // False means the machine keeps running and the operator has already been told, so the caller
    // need not show a message of its own.
    bool Reboot() override;
    bool PowerOff() override;
    void CloseCameras() override;
    void ExitProgram(int status) override;

private:
    MoJuWizard &w_;
    // A reference and not a copy, so a camera selected here is seen by the other holders of the
    // same view state.
    WindowViewState &view_;
    WindowWidgets &ui_;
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

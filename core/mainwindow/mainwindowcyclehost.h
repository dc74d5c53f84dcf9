// The main window as the machine cycle's host: its timers, IO port, camera views (evaluated at once on
// the pool), the result store, the Modbus read table, the operator log, LEDs, backlight, the shared
// warning box and the NG view of its screens.
#pragma once

#include <memory>

#include "core/cycle/cyclehost.h"
#include "core/cycle/viewcyclecamera.h"
#include "core/system/globals.h"

class MoJuWizard;
class QTimer;

class MainWindowCycleHost : public CycleHost
{
public:
    explicit MainWindowCycleHost(MoJuWizard &window) : w_(window) {}

    qint64 NowMs() const override;
    QDateTime Now() const override;
    void StartTimer(int timer, int intervalMs) override;
    void StopTimer(int timer) override;
    bool TimerActive(int timer) const override;
    void Post(std::function<void()> task) override;
    ControlPort *Port() override;
    CycleCamera *Camera(int camera) override;
    void EvaluateCameras(const QList<int> &cameras, int position) override;
    void CheckNewDay() override;
    void StartCycleResult(const QDateTime &roundStart) override;
    void CountResult(int hour, bool ok, int camera, int position) override;
    void SetReportItems(int camera, const CameraReportItems &items) override;
    void WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras) override;
    void WriteCounts() override;
    void WriteTemperatures(const QVector<int> &temperatures) override;
    void SetNgStopPosition(int position) override;
    void InsertRecord(const QString &text) override;
    void SetLed(int line, int level) override;
    void ShowWarning(const QString &text) override;
    void HideWarning() override;
    void WarnModal(const QString &text) override;
    bool BacklightOff() const override;
    void WakeScreen() override;
    bool SettingsWizardShown() const override;
    bool EditorColumnShown() const override;
    void HideSettingsWizard() override;
    bool ImageSourceLiveOrUnset() const override;
    void EnterNgView() override;
    void LeaveNgView() override;
    void ReCheckShown() override;
    int CheckPermission() override;
    void OpenEditorForCheck() override;
    bool EditorHold() const override;
    void SetEditorHold(bool hold) override;
    void Repaint() override;
    void StartDetect() override;
    void SetStopDetect() override;

private:
    QTimer *Timer(int timer) const;

    MoJuWizard &w_;
    std::unique_ptr<ViewCycleCamera> cameras_[MaxCameras];
};

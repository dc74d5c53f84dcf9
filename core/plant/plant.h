// The running plant: the cycle's state, the machine cycle and its timers, detection start and stop and the
// run LED. A plain object the main window builds first; the screens it needs are a small interface.
#pragma once

#include <QObject>
#include <memory>

#include "core/cycle/cyclehost.h"
#include "core/cycle/cyclestate.h"

class MachineCycle;
class PlantScreens;
class QTimer;

class Plant : public QObject, public CycleState, public CycleHost
{
    Q_OBJECT
public:
    static constexpr int RunStartMs = 5;
    static constexpr int LedBlinkMs = 1000;

    explicit Plant(PlantScreens &screens, QObject *parent = nullptr);
    ~Plant() override;

    MachineCycle *cycle() const { return cycle_.get(); }
    // The timer of a CycleTimer id: each one runs the cycle's own timer entry.
    QTimer *timer(int id) const;
    QTimer *ledBlinkTimer() const { return ledBlinkTimer_; }

    // The cycle runs: its first step 5 ms from now, output changes restart it, the run LED blinks and the
    // cycle clock starts.
    void Start();
    // The IO port's thread delivers its input changes to Run; started once the window is built.
    void StartIOThread();
    // One cycle step (the IO thread's input changes).
    void Run();
    // Restarts the Run timer with 1 ms (an output change).
    void OnIOChange();

    // Detection control (the operator's, the NG stop's, re-sampling's); the screens learn the new state.
    void StartDetect() override;
    void StopDetect();
    void SetStopDetect() override;
    void SetDetectionState(int state);
    // The run LED's blink step.
    void SlotFPS();

    // CycleHost.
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

private:
    PlantScreens &screens_;
    std::unique_ptr<MachineCycle> cycle_;
    QTimer *timers_[CycleTimer::Count] = {};
    QTimer *ledBlinkTimer_ = nullptr;
};

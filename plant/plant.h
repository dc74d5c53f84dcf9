// The running plant: the cycle's state, the machine cycle and its timers, detection start and stop, the run
// LED, the IO port and its thread, the Modbus server with its register map and commands, the operator log,
// the parameter-group switch, the result statistics store and the closing of the stores before an exit.
// A plain object the main window builds first, in its start-up order; the screens it needs are a small
// interface the window implements.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "plant/cycle/cyclehost.h"
#include "plant/cycle/cyclestate.h"

class MachineCycle;
class ModbusCommands;
class ModbusServer;
class OperatorLog;
class ParameterGroupSwitch;
class ParameterManager;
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
    QTimer *dayCheckTimer() const { return dayCheckTimer_; }
    OperatorLog *operatorLog() const { return operatorLog_.get(); }
    ModbusRegisterMap *registerMap() const { return registerMap_.get(); }

    // ---- Start-up pieces, called by the window in its start-up order ----
    // The one result statistics store (creates or opens ResStatistics.db; a box, then a reboot, when it
    // cannot).
    void OpenResultStore();
    // The operator log at access level `level`; change lines a power cut kept from it, and damaged result
    // databases set aside, are written to it.
    void OpenOperatorLog(std::function<int()> level);
    // The IO port; the mould close stays blocked until detection starts.
    void OpenIoPort();
    // The Modbus server and the remote commands.
    void OpenModbus();
    // The folders of the operator log's and the result statistics' day files, made when absent.
    void MakeDayFolders();
    // Modbus at the end of start-up: running, the parameter group, the counters.
    void PublishStart();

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

    // Operator log: one line, today's lines cleared, the day check.
    void InsertRecord(const QString &s) override;
    void ClearRecord();
    void SlotCheckDate();
    // Modbus read table: counters (registers 50 on).
    void WriteCountsToModbus();
    // One function-16 request from `peer` stored the write registers listed, in ascending order.
    void SlotModbusDataChange(QList<int> chg_WriteData_index, QString peer);

    // Without a usable system-parameter record nothing is judged: detection stops and the machine is held
    // as an NG stop holds it (mould close and ejector blocked, alarm, red LED); Modbus reads detection
    // stopped and every camera NG. Start and re-sampling stay refused for the rest of the run.
    void HoldWithoutRecord();
    bool HeldWithoutRecord() const { return heldWithoutRecord_; }
    // The operator's text of a PARAM.db that cannot be used, saying what was tried (rows 640 to 644).
    static QString UnusableRecordText(int failure);

    // Closes PARAM.db and the operator log, then waits 500 ms.
    void FLushAll();
    // After FLushAll: reboot or restart the program. When the action does not start the stores are
    // opened again, the failure is logged and a warning box says so; false then.
    bool RebootMachine();
    bool RestartProgram();

    // ---- Owned objects (children of the plant) ----
    ControlPort *controlPort = nullptr;
    ModbusServer *modbusServer = nullptr;
    QString statsFolder = QStringLiteral("./ResStatistics");
    QString recordFolder = QStringLiteral("./RECORD");
    int ioPortIndex = 0;  // start-up copy of slot 181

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
    bool FlushThen(bool (*action)(ParameterManager *, OperatorLog *), const QString &failure);

    PlantScreens &screens_;
    std::unique_ptr<MachineCycle> cycle_;
    QTimer *timers_[CycleTimer::Count] = {};
    QTimer *ledBlinkTimer_ = nullptr;
    QTimer *dayCheckTimer_ = nullptr;
    std::unique_ptr<OperatorLog> operatorLog_;
    std::unique_ptr<ModbusRegisterMap> registerMap_;
    std::unique_ptr<ParameterGroupSwitch> groupSwitch_;
    std::unique_ptr<ModbusCommands> modbusCommands_;
    bool heldWithoutRecord_ = false;
};

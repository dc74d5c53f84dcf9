// The running plant: the cycle's state, a station per camera (its driver, record, frames and detection
// engine), the machine cycle and its timers, detection start and stop, the run LED, the IO port and its
// thread, the Modbus server with its register map and commands, the operator log, the parameter-group
// switch, the result statistics store, the picture folders and the image saver, and the closing of the
// stores before an exit.
// A plain object that runs its own start-up in two steps around the screens (Start, then the screens are
// built, then StartRunning); the screens read its state and change it through its verbs. The plant is the
// cycle's host and the ROI editor's; what only a screen can do the cycle asks of the screens directly
// (PlantScreens, OperatorAlerts, CycleEditorScreens, which the window implements).
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/params/paramrepairnote.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/cyclestate.h"
#include "plant/mouldrecheck.h"

class CameraInterface;
class CameraStation;
class CycleEditorScreens;
class EditorHost;
class MachineCycle;
class ModbusCommands;
class ModbusServer;
class OperatorAlerts;
class OperatorLog;
class ParameterGroupSwitch;
class ParameterManager;
class PlantEditorHost;
class PlantScreens;
class PlantStation;
class PlantStationContext;
class QTimer;
class SysParam;

class Plant : public QObject, public CycleHost
{
    Q_OBJECT
public:
    static constexpr int RunStartMs = 5;
    static constexpr int LedBlinkMs = 1000;

    Plant(PlantScreens &screens, OperatorAlerts &alerts, CycleEditorScreens &editor, QObject *parent = nullptr);
    ~Plant() override;

    MachineCycle *cycle() const { return cycle_.get(); }
    // The cycle's state as the screens read it.
    const CycleState &State() const { return state_; }
    // The same state to set a situation up in a test or a benchmark; the program changes it through the
    // cycle and the verbs below.
    CycleState &MutableState() { return state_; }
    // The timer of a CycleTimer id: each one runs the cycle's own timer entry.
    QTimer *timer(int id) const;
    QTimer *ledBlinkTimer() const { return ledBlinkTimer_; }
    QTimer *dayCheckTimer() const { return dayCheckTimer_; }
    OperatorLog *operatorLog() const { return operatorLog_.get(); }
    ModbusRegisterMap *registerMap() const { return registerMap_.get(); }
    // The ROI editor's host over this plant, for the window to install.
    EditorHost *editorHost() const;

    // The plant's start-up, in two steps around the screens (plant_startup.cpp). Start, before the screens
    // are built: the result statistics store (a box, then a reboot, when it cannot open), the operator log
    // at access level `level` (the camera binding writes its lines there too), the start-up copies of
    // `record`, the IO port (its first word forbids the mould close), the Modbus server and its commands
    // (serving nothing yet), the day folders and the day checks; then `beforeCameras`, what the screens
    // show and make while the cameras open; then every device of the camera classes, the cameras opened
    // (the simulated ones when none opens) with a station each, the counters from "count.txt", and
    // Modbus serves the stopped state, the parameter group and the counters, before any question of the
    // start waits.
    void Start(const SysParam &record, std::function<int()> level, const std::function<void()> &beforeCameras = {});
    // What the start found that only the screens can show in boxes; its operator-log lines are written.
    struct StartNotices
    {
        // The machine is held for PARAM.db: the text of its box (empty when not held), and the repairs
        // that hold it for what they lost.
        QString heldText;
        QList<ParamRepairNote::Entry> lost;
        // The repaired copies of PARAM.db a box has still to name (ParamRepairNotice).
        QStringList repaired;
        // The text of a group-switch record the start did not act on, empty when none.
        QString refusedGroup;
    };
    // StartRunning, once the screens are built: every picture state cleared and the picture folders
    // made, the pending pictures of every camera and position, the image saver with the record's keep
    // counts, every LED dark; then the machine held (no usable PARAM.db, a repair of it that recovered
    // nothing, a run before that restarted while held) or detection started; the cycle runs; the
    // operator log notes the start, the number of cameras and what the start found of PARAM.db; the
    // cameras' frame rate; Modbus reads running (unless held), the group and the counters; the group
    // switch's pending lines.
    StartNotices StartRunning();
    // The IO port's thread delivers its input changes to Run; started once the window is built. Until
    // the cycle has the board's first inputs the mould close stays forbidden: then a mould found open is
    // checked as at its mould-open edge and one found closed lets the close through.
    void StartIOThread();
    bool FirstInputsPending() const { return firstInputsPending_; }

    // A station per camera opened, in camera order (a record that cannot be read is told in a box), each
    // reading and telling this plant through the plant's station context; the cycle evaluates them, the
    // camera views show them.
    void OpenStations(const QList<CameraInterface *> &cameras);
    // Camera c's station, null past the stations.
    CameraStation *Station(int camera) const;
    // Every camera in use: the frame rate of the live record (grabbing restarted); released before an exit.
    void ApplyFrameRate();
    void CloseCameras();
    // After CloseCameras: every closed camera opened again with its stored settings, grabbing.
    void OpenCamerasAgain();

    // The IO port alone, without the rest of the start (tests build a plant on it); the mould close
    // stays blocked until detection starts. A port that does not open, a port that fails while open and
    // a board that stops answering are told in the operator log, and again when the board is taken
    // back; meanwhile Modbus reads no verdict and detection not running.
    static constexpr int TextBoardPortRefused = 636;
    static constexpr int TextBoardPortTaken = 637;
    static constexpr int TextBoardPortLost = 639;
    void OpenIoPort();
    // The operator log alone at access level `level` (tests read it); change lines a power cut kept from
    // it, and damaged result databases set aside, are written to it.
    void OpenOperatorLog(std::function<int()> level);
    // Whether the cameras' last verdicts stand: not while the IO board is away and nothing was judged
    // since it went (also from a start without it).
    bool VerdictShown() const;
    // One cycle step (the IO thread's input changes).
    void Run();

    // Detection control (the operator's, the NG stop's, re-sampling's); the screens learn the new state.
    void StartDetect() override;
    void StopDetect();
    void SetStopDetect() override;
    void SetDetectionState(int state);
    // The operator's start and stop: Modbus reads running (or not), detection starts holding the mould
    // close as the record asks (or stops), the operator log gets `logLine` and the status LEDs follow.
    void StartDetectByOperator(const QString &logLine);
    void StopDetectByOperator(const QString &logLine);
    // Re-sampling starts: the normal view, every station's verdict OK; from the stopped state detection
    // starts with the outputs as the record asks at a start and the stop LED on; the detection state
    // training. Then the screens drop every template (`dropTemplates`), every station trains each
    // enabled position afresh on its next frame with its ignore mask cleared and saved (a save that fails
    // is told in a box), and the operator log says re-sampling started.
    void StartReSampling(const std::function<void()> &dropTemplates);
    // The run LED's blink step.
    void SlotFPS();

    // ---- What the screens change, named for the operator's action ----
    // The editor or the NG review closed: the normal view; an editor opened on the templates or for the
    // check after re-sampling: the editing view.
    void ShowNormalView();
    void ShowEditingView();
    // The operator's area check: the editor holds the cycle (its verdict returns at once) until the editor
    // closes; closing it then ends re-sampling as the check after it does.
    void HoldForAreaCheck();
    // The editor closed: the normal view; after an area check or the check after re-sampling the hold
    // released and re-sampling ended.
    void LeaveEditor();
    // Re-sampling ends (the check after it accepted): outputs back as the record asks, detection runs,
    // the verdict decided again with the NG cleared, the result shown and every model rebuilt.
    void EndTraining();
    // The editor's or the NG review's picture state of (camera, position); every picture state cleared
    // when the picture folders are made.
    void SetPictureState(int camera, int position, int state);
    void ClearPictureStates();
    // The cameras the editor's re-check runs at position kind `kind` (0 product, 1 cavity).
    void SetCameraMask(int kind, int mask);
    // The NG review's re-check of the mould at the cycle position: the machine held (mould close or
    // ejector) until the verdict of the re-detection on every camera not skipped there releases it; and
    // the mould skipped for the shown camera or accepted for all, asking the operator through `ui`
    // (MouldReCheck); the camera shown and the access check are those of the editor's `screens`. The live
    // record's rules; nothing is done without one.
    void ReCheckMould(MouldReCheck::Screens &screens, bool liveSource);
    bool SkipMould(MouldReCheck::Screens &screens, const MouldReCheck::Ui &ui,
                   const std::function<void()> &beforeAccepted, bool liveSource);
    // The mould side of IO modes 1 and 2 chosen in the settings.
    void SetMouldSide(int side);
    // Every evaluated frame kept as a test image, or not.
    void SetSaveAllFrames(bool on);
    // The production counters cleared from the settings, and written to "count.txt".
    void ClearCounters();
    void SaveCounters();
    // The operator's manual capture at `position`, and an IO state the screens show (false without a port).
    void ManualCapture(int position);
    bool PortIO(bool output, int index) const;
    // A temperature a camera measured at its evaluation (in the order measured).
    void AppendTemperature(int camera, int value) { state_.AppendTemperature(camera, value); }

    // Operator log: one line.
    void InsertRecord(const QString &s) override;

    // Without a usable system-parameter record nothing is judged: detection stops and the machine is held
    // as an NG stop holds it (mould close and ejector blocked, alarm, red LED); Modbus reads detection
    // stopped and every camera NG. Start and re-sampling stay refused for the rest of the run.
    void HoldWithoutRecord();
    bool HeldWithoutRecord() const { return heldWithoutRecord_; }
    // A repair of PARAM.db that recovered nothing of what the file held holds the machine the same way
    // from the start, until the operator confirms the factory set or teaches the areas again (a restored
    // parameter group restarts without it): the loss is told no more, the ejector and the alarm go off,
    // the close stays forbidden until detection is started, and `line` goes to the operator log. False
    // (nothing done) when no such hold is on.
    bool ReleaseLostRecordHold(const QString &line);
    // The editor saved areas anew: that releases the hold of a repair that lost them.
    void AreasTaught();
    // The operator's text of a PARAM.db that cannot be used, saying what was tried (rows 640 to 644).
    static QString UnusableRecordText(int failure);

    // Closes PARAM.db and the operator log, then waits 500 ms.
    void FLushAll();
    // The first step of every road that ends in the program's restart in place: the mould close forbidden
    // and published (an NG stop kept as it is) and what holds the machine (an NG stop, no usable
    // PARAM.db) noted for the fresh run at once, before anything is copied, flushed or slept; the board
    // and the cameras let go just before the process is replaced, and taken back (the hold ended, the note
    // removed) when it is not. A road that ends in a reboot or power off holds the machine the same way
    // as its first step (noted where reboots are only logged and the program restarts instead); a road
    // that does not go on ends the hold. Holding twice holds once.
    void HoldForRestart();
    bool NoteHoldForRestart();
    void LetGoForRestart();
    void TakeBackAfterRestart();
    void HoldForMachineEnd();
    void ReleaseRestartHold();
    bool RestartHeld() const { return restartHold_; }

    // The run before restarted itself while the machine was held: this run starts held (HoldAsBeforeRestart),
    // told in a box and the operator log with this row, until the NG stop is cleared.
    static constexpr int TextHeldAfterRestart = 638;
    bool HeldAfterRestart() const { return heldAfterRestart_; }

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
    void StartCycleResult(const QDateTime &roundStart, bool counted) override;
    void CountResult(int hour, bool ok, int camera, int position) override;
    void WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras) override;
    void WriteCounts() override;
    void WriteTemperatures(const QVector<int> &temperatures) override;
    void SetNgStopPosition(int position) override;
    void SetLed(int line, int level) override;
    void SetSupervisorRunning(bool running) override;
    void EnterNgStopView() override;
    void LeaveNgStopView() override;

private:
    // The operator-log line of a start, with the number of cameras; the end of the box of a repair that
    // recovered nothing and holds the machine.
    static constexpr int TextStarted = 150;
    static constexpr int TextLostHeld = 653;
    // ---- The steps of the start-up, in their order (plant_startup.cpp) ----
    // The one result statistics store (creates or opens ResStatistics.db; a box, then a reboot, when it
    // cannot).
    void OpenResultStore();
    // The Modbus server and the remote commands; it serves nothing until ServeModbus.
    void OpenModbus();
    // The folders of the operator log's and the result statistics' day files, made when absent.
    void MakeDayFolders();
    // Once the cameras are open and the counters read (before any start-up question waits): the stopped
    // state, the parameter group and the counters go into the read table, then the server listens.
    void ServeModbus();
    // The picture states cleared, the picture folders and pending pictures of every camera, the image
    // saver started.
    void PreparePictures();
    // How detection starts: held for PARAM.db, held as before a restart, or running.
    void DecideHold(const QList<ParamRepairNote::Entry> &lost);
    // The cycle runs: no NG output pending, no position queued, the next verdict counted; its first
    // step 5 ms from now, output changes restart it, the run LED blinks and the cycle clock starts.
    void StartCycle();
    // The operator-log lines of what the start found of PARAM.db; what a box has still to show.
    void LogRecordFound(StartNotices &notices);
    // Modbus at the end of start-up: running, the parameter group, the counters.
    void PublishStart();
    // The operator-log lines of the group switch a cut start left untold; a refused record's text.
    void LogGroupSwitchFound(StartNotices &notices);

    // Detection starts; the mould close stays blocked when the record asks for it at the start.
    void StartDetectHoldingClose();
    // The holds a start may begin with (plant_hold.cpp). Held for a repair that lost the record as
    // without one, released by ReleaseLostRecordHold. Held as before a restart when the run before
    // restarted itself while the machine was held (its note in the working folder, or a note that
    // cannot be read): as an NG stop holds it (detection stopped, mould close, ejector and alarm on
    // beside the outputs the stop held, the red LED, the NG view at the stop's position), Modbus reads
    // detection stopped and the NG cameras, the operator is told in a box and the operator log; the note
    // goes once all of it is in place. The operator releases it as any NG stop. False, with nothing
    // done, when there is no note.
    void HoldForLostRecord();
    bool HoldAsBeforeRestart();
    // What an NG stop holds beside the outputs it found on: the mould close, the ejector and the alarm.
    static constexpr int NgStopOutputs = 1 << 0 | 1 << 1 | 1 << 2;
    void OnBoardConnectedChanged(bool connected);
    void HoldBeforeEnd(const char *why, bool inPlace);
    void TakeFirstInputs();
    void UpdateHeldOutputs();
    bool FlushThen(bool (*action)(ParameterManager *, OperatorLog *), const QString &failure);

    PlantScreens &screens_;
    OperatorAlerts &alerts_;
    CycleState state_;
    // Declared before the stations, which refer to it.
    std::unique_ptr<PlantStationContext> stationContext_;
    std::unique_ptr<PlantStation> stations_[MaxCameras];
    std::unique_ptr<MachineCycle> cycle_;
    std::unique_ptr<PlantEditorHost> editorHost_;
    QTimer *timers_[CycleTimer::Count] = {};
    QTimer *ledBlinkTimer_ = nullptr;
    QTimer *dayCheckTimer_ = nullptr;
    std::unique_ptr<OperatorLog> operatorLog_;
    std::unique_ptr<ModbusRegisterMap> registerMap_;
    std::unique_ptr<ParameterGroupSwitch> groupSwitch_;
    std::unique_ptr<ModbusCommands> modbusCommands_;
    bool heldWithoutRecord_ = false;
    bool lossHold_ = false;
    bool restartHold_ = false;
    bool firstInputsPending_ = false;
    int heldWord_ = 0;
    bool holdNoted_ = false;
    bool heldAfterRestart_ = false;
    // A verdict was reached (a check, a hold's NG) since the IO board went away.
    bool judgedWhileBoardAway_ = false;
};

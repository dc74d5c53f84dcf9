// The running plant: its start-up pieces, its timers wired once to the cycle, detection control, the
// operator log, Modbus and the closing of the stores, and the cycle's host.
#include "plant/plant.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

#include "plant/cycle/detectionrules.h"
#include "plant/cycle/machinecycle.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/cycle/runled.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "plant/databaseflush.h"
#include "plant/editorscreens.h"
#include "plant/modbuscommands.h"
#include "plant/operatorlog.h"
#include "plant/parametergroupswitch.h"
#include "plant/planteditorhost.h"
#include "plant/plantscreens.h"
#include "plant/plantstation.h"
#include "plant/restarthold.h"
#include "core/system/boardhelpers.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "platform/osactions.h"
#include "results/resstatisticsstore.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/engine/parallelevaluation.h"

Plant::Plant(PlantScreens &screens, OperatorAlerts &alerts, EditorScreens &editor, QObject *parent)
    : QObject(parent), screens_(screens), alerts_(alerts),
      cycle_(std::make_unique<MachineCycle>(state_, *this, screens, alerts, editor)),
      editorHost_(std::make_unique<PlantEditorHost>(*this, editor))
{
    state_.queuedPosition = DetectCount;
    for (int id = 0; id < CycleTimer::Count; ++id) {
        timers_[id] = new QTimer(this);
        timers_[id]->setSingleShot(CycleTimer::IsSingleShot(id));
        connect(timers_[id], &QTimer::timeout, this, [this, id] { cycle_->OnTimer(id); });
    }
    for (int k = 0; k < MaxPositions; ++k)
        timers_[CycleTimer::Delay0 + k]->setInterval(MachineCycle::DelayTickMs);
    ledBlinkTimer_ = new QTimer(this);
    connect(ledBlinkTimer_, &QTimer::timeout, this, &Plant::SlotFPS);
    dayCheckTimer_ = new QTimer(this);
    connect(dayCheckTimer_, &QTimer::timeout, this, &Plant::SlotCheckDate);
}

Plant::~Plant()
{
    SetRestartSteps({});
    OsActions::SetBeforeMachineEnd({});
    delete gpResStatisticsStore;
    gpResStatisticsStore = nullptr;
    ResStatisticsStore::SetOpenFailureHandler({});
}

// ---- Start-up pieces ----

void Plant::OpenResultStore()
{
    ResStatisticsStore::SetOpenFailureHandler([this](int textRow) {
        alerts_.WarnModal(TextRow(textRow));
        OsActions::instance()->Reboot();
    });
    gpResStatisticsStore = new ResStatisticsStore();
}

void Plant::OpenOperatorLog(std::function<int()> level)
{
    operatorLog_ = std::make_unique<OperatorLog>();
    operatorLog_->SetLevelSource(std::move(level));
    operatorLog_->Open();
    // Change lines that a power cut kept from the log after their change was stored, before the day check
    // moves this day's file away.
    operatorLog_->WriteStaged(ParameterManager::instance()->ParamQuery());
    // A damaged result database moved aside (at start-up or later by the writer) is told to the operator.
    const auto logSetAside = [this] {
        for (const QString &aside : ResultDatabase::TakeSetAside())
            InsertRecord(OperatorLog::DamagedFileText(aside));
    };
    connect(ResultWriter::instance(), &ResultWriter::fileSetAside, this, logSetAside, Qt::QueuedConnection);
    logSetAside();
}

void Plant::OpenIoPort()
{
    controlPort = new ControlPort();
    controlPort->setParent(this);
    controlPort->SetOutput(CycleState::OutputClose, true);
    controlPort->PublishOutputs();
    connect(controlPort, &ControlPort::boardConnectedChanged, this, &Plant::OnBoardConnectedChanged);
    if (!controlPort->BoardConnected())
        InsertRecord(TextRow(TextBoardPortRefused).arg(controlPort->PortText()));
    SetRestartSteps({[this] { HoldForRestart(); }, [this] { LetGoForRestart(); },
                     [this] { TakeBackAfterRestart(); }, [this] { return NoteHoldForRestart(); }});
    OsActions::SetBeforeMachineEnd([this] { HoldForMachineEnd(); });
}

void Plant::OnBoardConnectedChanged(bool connected)
{
    int row = TextBoardPortTaken;
    if (!connected)
        row = controlPort->BoardLost() ? TextBoardPortLost : TextBoardPortRefused;
    InsertRecord(TextRow(row).arg(controlPort->PortText()));
    judgedWhileBoardAway_ = false;
    if (registerMap_)
        registerMap_->SetBoardAway(!connected);
    screens_.Repaint();
}

bool Plant::VerdictShown() const
{
    return !controlPort || controlPort->BoardConnected() || judgedWhileBoardAway_;
}

void Plant::HoldForRestart()
{
    HoldBeforeEnd("restart: the mould close is held until the fresh run takes the IO board", true);
}

void Plant::HoldForMachineEnd()
{
    // Where reboots are only logged the program restarts in place instead, and the fresh run must find
    // the hold noted.
    HoldBeforeEnd("reboot or power off: the mould close is held while the machine goes down",
                  OsActions::instance()->logOnly());
}

void Plant::HoldBeforeEnd(const char *why, bool inPlace)
{
    if (!controlPort)
        return;
    if (!restartHold_) {
        // As while a check is pending: the mould close forbidden; whatever an NG stop holds stays as it is.
        restartHold_ = true;
        heldWord_ = controlPort->WantedWord();
        MachineHold hold;
        hold.stopDetection = hold.ngView = hold.redLed = false;
        HoldMachine(hold);
        // Kept while the road runs on: no verdict of the meantime allows the close.
        UpdateHeldOutputs();
        qInfo("%s", why);
    }
    // Noted at once: a cut anywhere on the road brings the fresh run up held.
    if (inPlace && !holdNoted_)
        NoteHoldForRestart();
}

void Plant::ReleaseRestartHold()
{
    if (restartHold_ && controlPort) {
        restartHold_ = false;
        UpdateHeldOutputs();
        controlPort->RestoreWantedWord(heldWord_);
        qInfo("the restart does not come: the mould close is no longer held for it");
    }
    // This run goes on holding the machine itself.
    if (holdNoted_ && RestartHold::Remove())
        holdNoted_ = false;
}

bool Plant::NoteHoldForRestart()
{
    if (holdNoted_)
        return true;
    if (state_.viewMode != CycleState::ViewNg && !heldWithoutRecord_)
        return true;
    RestartHold::Held held;
    held.position = state_.currentPosition;
    held.side = state_.side;
    held.outputs = 0;
    for (int i = 0; controlPort && i < ControlPort::OutputCount; ++i) {
        const bool polarity = SysParamLive->slot[Slot::OutputPolarity0 + i] != 0;
        if (controlPort->GetIO(true, i) != polarity)
            held.outputs |= 1 << i;
    }
    held.ngCameras = 0;
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (heldWithoutRecord_ || (stations_[c] && !stations_[c]->Data().overallOk))
            held.ngCameras |= 1 << c;
    }
    QString error;
    if (!RestartHold::Write(held, &error)) {
        qWarning().noquote() << "cannot write" << RestartHold::FileName << ":" << error
                             << "; the restart is left out, the machine stays held";
        return false;
    }
    holdNoted_ = true;
    qInfo().noquote() << "restart: the machine is held, noted in" << RestartHold::FileName << "for the fresh run";
    return true;
}

void Plant::LetGoForRestart()
{
    CloseCameras();
    if (controlPort)
        controlPort->ReleaseBoard();
}

void Plant::TakeBackAfterRestart()
{
    OpenCamerasAgain();
    if (controlPort)
        controlPort->TakeBoardAgain();
    ReleaseRestartHold();
}

bool Plant::HoldAsBeforeRestart()
{
    RestartHold::Held held;
    if (RestartHold::Read(&held) == RestartHold::Found::None)
        return false;
    if (held.position >= 0 && held.position < DetectCount)
        state_.currentPosition = held.position;
    if (held.side >= 0)
        state_.side = held.side;
    MachineHold hold;
    hold.outputs = NgStopOutputs | (held.outputs > 0 ? held.outputs : 0);
    // The cameras the stop found NG are NG again; a note that names none holds them all.
    const int ngCameras = held.ngCameras > 0 ? held.ngCameras : ~0;
    for (int c = 0; c < qMax(CameraCount, 1) && c < MaxCameras; ++c) {
        const bool ng = (ngCameras & (1 << c)) != 0;
        if (ng && stations_[c]) {
            stations_[c]->Data().overallOk = false;
            stations_[c]->Data().ordinaryOk = false;
        }
        ModbusRegisterMap::CameraVerdict verdict;
        verdict.overallOk = verdict.ordinaryOk = !ng;
        hold.verdicts.append(verdict);
    }
    state_.lastVerdictNg = true;
    heldAfterRestart_ = true;
    hold.supervisorStopped = true;
    hold.ngStopPosition = (state_.currentPosition & 1) + 1;
    HoldMachine(hold);
    qWarning().noquote() << "the run before restarted while the machine was held: it stays held until the"
                         << "NG stop is cleared";
    InsertRecord(TextRow(TextHeldAfterRestart));
    alerts_.ShowNotice(TextRow(TextHeldAfterRestart));
    // Only now: a cut before this point comes up held again.
    RestartHold::Remove();
    return true;
}

void Plant::OpenModbus()
{
    // Nothing is served before ServeModbus has filled in what a supervisor reads.
    modbusServer = new ModbusServer(ModbusServer::Listening::Later);
    modbusServer->setParent(this);
    registerMap_ = std::make_unique<ModbusRegisterMap>(modbusServer);
    registerMap_->SetBoardAway(!controlPort->BoardConnected());
    groupSwitch_ = std::make_unique<ParameterGroupSwitch>(ParameterManager::instance());
    ModbusCommands::Parts parts;
    parts.server = modbusServer;
    parts.registers = registerMap_.get();
    parts.counters = &state_.counters;
    parts.groups = groupSwitch_.get();
    parts.params = ParameterManager::instance();
    parts.log = operatorLog_.get();
    parts.ngStopHolds = [this] { return state_.viewMode == CycleState::ViewNg; };
    modbusCommands_ = std::make_unique<ModbusCommands>(parts);
    connect(modbusServer, &ModbusServer::sigWriteChange, this, &Plant::SlotModbusDataChange);
}

void Plant::MakeDayFolders()
{
    QDir().mkpath(recordFolder);
    QDir().mkpath(statsFolder);
}

void Plant::ServeModbus()
{
    // Stopped until the start is done (PublishStart); the group and the counters as they are.
    registerMap_->SetRunning(false);
    registerMap_->SetGroupIndex(SysParamLive->slot[Slot::GroupIndex]);
    WriteCountsToModbus();
    modbusServer->Listen();
}

void Plant::PublishStart()
{
    registerMap_->SetRunning(!heldWithoutRecord_ && !heldAfterRestart_);
    registerMap_->SetGroupIndex(SysParamLive->slot[Slot::GroupIndex]);
    WriteCountsToModbus();
}

void Plant::OpenStations(const QList<CameraInterface *> &cameras)
{
    for (int c = 0; c < cameras.size() && c < MaxCameras; ++c)
        stations_[c] = std::make_unique<PlantStation>(c, cameras.at(c),
                                                      [this](int textRow) { alerts_.WarnModal(TextRow(textRow)); });
}

CameraStation *Plant::Station(int camera) const
{
    return camera >= 0 && camera < MaxCameras && stations_[camera] ? &stations_[camera]->Station() : nullptr;
}

void Plant::ApplyFrameRate()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CameraStation *station = Station(c))
            station->SetFrameRate();
    }
}

void Plant::CloseCameras()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CameraStation *station = Station(c)) {
            station->StopGrab();
            station->CloseCamera();
        }
    }
}

void Plant::OpenCamerasAgain()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        CameraStation *station = Station(c);
        if (station && !station->cameraOpen && station->OpenCameraAgain() && station->thermal)
            station->SendParamToCamera();
    }
}

EditorHost *Plant::editorHost() const
{
    return editorHost_.get();
}

QTimer *Plant::timer(int id) const
{
    return id >= 0 && id < CycleTimer::Count ? timers_[id] : nullptr;
}

void Plant::Start(const SysParam &record, std::function<int()> level)
{
    OpenResultStore();
    state_.pendingCameraMask[0] = state_.pendingCameraMask[1] = 0;
    OpenOperatorLog(std::move(level));
    // Start-up copies of the record (changes need a restart).
    state_.statisticsOn = record.slot[Slot::StatisticsScreenOn] != 0;
    state_.ngPicturesKept = record.slot[Slot::NgPicturesKept];
    state_.okPicturesKept = record.slot[Slot::OkPicturesKept];
    ioPortIndex = record.slot[Slot::SerialPortIndex];
    state_.currentPosition = record.slot[Slot::ProductDetection] == 1 ? 0 : 1;
    // The side of IO modes 1 and 2 as their sub-mode asks for it (the cycle sets it afresh later).
    const int ioMode = record.slot[Slot::IoMode];
    state_.side = (ioMode == 1 || ioMode == 2) && record.slot[Slot::IoSubMode] == 1 ? 0 : 1;
    OpenIoPort();
    OpenModbus();
    MakeDayFolders();
    // The date of the current operator log (a log of an earlier day moves away now), the day of the
    // result statistics.
    operatorLog_->StartDayCheck();
    CheckNewDay();
}

void Plant::StartCycle()
{
    for (bool &flag : state_.outputNg)
        flag = false;
    state_.queuedPosition = DetectCount;
    state_.doNotCount = false;
    timers_[CycleTimer::Run]->start(RunStartMs);
    connect(controlPort, &ControlPort::sigIOChange, this, &Plant::OnIOChange, Qt::QueuedConnection);
    dayCheckTimer_->start(OperatorLog::CheckIntervalMs);
    ledBlinkTimer_->start(LedBlinkMs);
    state_.lastCycleTime = 0;
    state_.cycleStartTime = QDateTime::currentMSecsSinceEpoch() / 100;
}

void Plant::StartIOThread()
{
    // The run's first word holds the close as while a check is pending, until the cycle has seen the
    // board's inputs: the word the board kept from before (a restart in place, a cut) or its power-on
    // word is not replaced by one that allows the close on a mould nobody has looked at.
    firstInputsPending_ = state_.detectionState != CycleState::DetectStopped;
    UpdateHeldOutputs();
    controlPort->StartIOThread(this, &Plant::Run);
}

void Plant::Run()
{
    // Asked before the step: when true, the step reads the inputs the board reported.
    const bool inputsRead = firstInputsPending_ && controlPort->InputsRead();
    cycle_->Run();
    if (inputsRead)
        TakeFirstInputs();
}

void Plant::TakeFirstInputs()
{
    // An edge of the first inputs still in its debounce starts its check later: the close waits for it.
    for (int j = 0; j < CycleState::TriggerInputs; ++j) {
        if (TimerActive(CycleTimer::Debounce0 + j))
            return;
    }
    // A mould found open has started its check as any mould-open edge does, which holds the close
    // until its verdict; a mould found closed lets the close through now.
    firstInputsPending_ = false;
    UpdateHeldOutputs();
    qInfo("the IO board's first inputs are read: the mould close follows the cycle");
}

void Plant::UpdateHeldOutputs()
{
    if (controlPort)
        controlPort->HoldOutputs(restartHold_ || firstInputsPending_ ? 1 << CycleState::OutputClose : 0);
}

void Plant::OnIOChange()
{
    timers_[CycleTimer::Run]->start(1);
}

// ---- Detection control ----

void Plant::StartDetectHoldingClose()
{
    StartDetect();
    if (DetectionRules::StartHoldsClose(*SysParamLive)) {
        controlPort->SetOutput(CycleState::OutputClose, true);
        controlPort->PublishOutputs();
    }
}

void Plant::StartDetect()
{
    cycle_->StartDetect();
    SetDetectionState(CycleState::DetectRunning);
}

void Plant::StopDetect()
{
    cycle_->StopDetect();
    SetDetectionState(CycleState::DetectStopped);
}

void Plant::SetStopDetect()
{
    cycle_->SetStopDetect();
    SetDetectionState(CycleState::DetectStopped);
}

void Plant::HoldWithoutRecord()
{
    heldWithoutRecord_ = true;
    StopDetect();
    MachineHold hold;
    hold.outputs = NgStopOutputs;
    hold.stopDetection = false;
    hold.supervisorStopped = true;
    ModbusRegisterMap::CameraVerdict ng;
    ng.overallOk = ng.ordinaryOk = false;
    hold.verdicts = QVector<ModbusRegisterMap::CameraVerdict>(qMax(CameraCount, 1), ng);
    hold.ngView = false;
    HoldMachine(hold);
}

void Plant::HoldForLostRecord()
{
    HoldWithoutRecord();
    lossHold_ = true;
}

bool Plant::ReleaseLostRecordHold(const QString &line)
{
    if (!lossHold_)
        return false;
    ParameterManager::LossReleased();
    lossHold_ = false;
    heldWithoutRecord_ = false;
    for (int output : {CycleState::OutputEjector, CycleState::OutputAlarm})
        controlPort->SetOutput(output, false);
    controlPort->PublishOutputs();
    ::SetLed(1, 1);
    qWarning().noquote() << "the hold of a repair of PARAM.db that recovered nothing is released:" << line;
    InsertRecord(line);
    return true;
}

void Plant::AreasTaught()
{
    ReleaseLostRecordHold(TextRow(655));
}

QString Plant::UnusableRecordText(int failure)
{
    using Failure = ParameterManager::ParamFailure;
    int tried = 644;
    switch (Failure(failure)) {
    case Failure::NotAFile:
        tried = 641;
        break;
    case Failure::RepairNotWritten:
        tried = 642;
        break;
    case Failure::DamagedNotKept:
        tried = 643;
        break;
    case Failure::None:
    case Failure::NotOpened:
        break;
    }
    return TextRow(640).arg(TextRow(tried));
}

void Plant::SetDetectionState(int state)
{
    state_.detectionState = state;
    screens_.DetectionStateChanged();
}

void Plant::SlotFPS()
{
    RunLed::Tick(state_.detectionState);
}

// ---- What the screens change ----

void Plant::ShowNormalView()
{
    state_.viewMode = CycleState::ViewNormal;
}

void Plant::ShowEditingView()
{
    state_.viewMode = CycleState::ViewEdit;
}

void Plant::HoldForAreaCheck()
{
    state_.editorHold = true;
}

void Plant::LeaveEditor()
{
    ShowNormalView();
    if (!state_.editorHold)
        return;
    state_.editorHold = false;
    EndTraining();
}

void Plant::EndTraining()
{
    const DetectionRules::BackTrainOutputs outputs = DetectionRules::BackTrainOutputsFor(*SysParamLive);
    if (outputs.change) {
        controlPort->SetOutput(CycleState::OutputClose, false);
        if (outputs.ejectorOn)
            controlPort->SetOutput(CycleState::OutputEjector, true);
        controlPort->PublishOutputs();
    }
    SetDetectionState(CycleState::DetectRunning);
    cycle_->CheckNG(true);
    state_.displayState = CycleState::DisplayResult;
    state_.retrainAll = true;
}

void Plant::SetPictureState(int camera, int position, int state)
{
    if (camera >= 0 && camera < MaxCameras && position >= 0 && position < MaxPositions)
        state_.pictureState[camera][position] = state;
}

void Plant::ClearPictureStates()
{
    for (auto &camera : state_.pictureState)
        for (int &picture : camera)
            picture = CycleState::PictureNone;
}

void Plant::SetCameraMask(int kind, int mask)
{
    if (kind == 0 || kind == 1)
        state_.pendingCameraMask[kind] = mask;
}

void Plant::SetMouldSide(int side)
{
    state_.side = side;
}

void Plant::SetSaveAllFrames(bool on)
{
    state_.saveAllFrames = on;
}

void Plant::ClearCounters()
{
    state_.counters.Clear();
}

// ---- Operator log, Modbus, closing the stores ----

void Plant::InsertRecord(const QString &s)
{
    if (operatorLog_)
        operatorLog_->Insert(s);
}

void Plant::ClearRecord()
{
    if (operatorLog_)
        operatorLog_->Clear();
}

void Plant::SlotCheckDate()
{
    if (operatorLog_)
        operatorLog_->CheckDate();
}

void Plant::WriteCountsToModbus()
{
    if (registerMap_)
        registerMap_->WriteCounts(state_.counters, CameraCount);
}

void Plant::SlotModbusDataChange(QList<int> chg_WriteData_index, QString peer)
{
    if (modbusCommands_)
        modbusCommands_->Handle(chg_WriteData_index, peer);
}

void Plant::FLushAll()
{
    FlushDatabases(ParameterManager::instance(), operatorLog_.get());
}

bool Plant::FlushThen(bool (*action)(ParameterManager *, OperatorLog *), const QString &failure)
{
    FLushAll();
    if (action(ParameterManager::instance(), operatorLog_.get()))
        return true;
    alerts_.WarnModal(failure);
    return false;
}

bool Plant::RebootMachine()
{
    HoldForMachineEnd();
    return FlushThen(RebootAfterFlush, tr("重启失败，数据库已重新打开"));
}

bool Plant::RestartProgram()
{
    ::HoldMachineForRestart();
    return FlushThen(RestartAfterFlush, tr("程序重启失败，数据库已重新打开"));
}

// ---- The cycle's host ----

qint64 Plant::NowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime Plant::Now() const
{
    return QDateTime::currentDateTime();
}

void Plant::StartTimer(int timer, int intervalMs)
{
    if (QTimer *t = this->timer(timer))
        t->start(intervalMs);
}

void Plant::StopTimer(int timer)
{
    if (QTimer *t = this->timer(timer))
        t->stop();
}

bool Plant::TimerActive(int timer) const
{
    QTimer *t = this->timer(timer);
    return t && t->isActive();
}

void Plant::Post(std::function<void()> task)
{
    QTimer::singleShot(0, this, std::move(task));
}

ControlPort *Plant::Port()
{
    return controlPort;
}

CycleCamera *Plant::Camera(int camera)
{
    return camera >= 0 && camera < MaxCameras ? stations_[camera].get() : nullptr;
}

void Plant::EvaluateCameras(const QList<int> &cameras, int position)
{
    QList<CammerAlgorithm *> engines;
    QList<CameraStation *> stations;
    for (int c : cameras) {
        CameraStation *station = Station(c);
        if (station && station->engine) {
            engines.append(station->engine.get());
            stations.append(station);
        }
    }
    // The image work of every camera runs at once; the frame shown is the camera's own, and the result
    // store learns each camera just before its result is handed on, in camera order.
    ParallelEvaluation::Hooks hooks;
    hooks.imageWork = [&stations](int k) { PlantStation::CopyShownFrame(*stations[k]); };
    hooks.beforeCommit = [&stations](int k) { PlantStation::SetResultCamera(stations[k]->cameraIndex); };
    ParallelEvaluation::Run(engines, position, position, hooks);
}

void Plant::CheckNewDay()
{
    if (gpResStatisticsStore)
        gpResStatisticsStore->CheckNewDay();
}

void Plant::StartCycleResult(const QDateTime &roundStart, bool counted)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    ResultRecord record = store->CurrentResult();
    record.roundStart = roundStart;
    record.counted = counted;
    store->SetCurrentResult(record);
}

void Plant::CountResult(int hour, bool ok, int camera, int position)
{
    if (gpResStatisticsStore)
        gpResStatisticsStore->CountResult(hour, ok, camera, position);
}

void Plant::WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras)
{
    judgedWhileBoardAway_ = true;
    if (registerMap_)
        registerMap_->WriteVerdicts(cameras);
}

void Plant::WriteCounts()
{
    WriteCountsToModbus();
}

void Plant::WriteTemperatures(const QVector<int> &temperatures)
{
    if (registerMap_)
        registerMap_->WriteTemperatures(temperatures);
}

void Plant::SetNgStopPosition(int position)
{
    if (registerMap_)
        registerMap_->SetNgStopPosition(position);
    // The NG view is left: the stop kept across the restart is cleared as any NG stop, detection runs.
    if (position == 0 && heldAfterRestart_) {
        heldAfterRestart_ = false;
        if (registerMap_)
            registerMap_->SetRunning(true);
        qInfo() << "the NG stop kept across the restart is cleared";
    }
}

void Plant::SetLed(int line, int level)
{
    ::SetLed(line, level);
}

void Plant::SetSupervisorRunning(bool running)
{
    if (registerMap_)
        registerMap_->SetRunning(running);
}

void Plant::EnterNgStopView()
{
    state_.viewMode = CycleState::ViewNg;
    screens_.EnterNgView();
}

void Plant::LeaveNgStopView()
{
    screens_.LeaveNgView();
}

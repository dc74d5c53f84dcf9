// The running plant: its timers wired once to the cycle, its stations and cameras, the IO board's coming
// and going, detection control, the operator log and the cycle's host. The start-up, the holds, the roads
// that end the run, publishing to Modbus and the operator's verbs have files of their own (plant_*.cpp).
#include "plant/plant.h"

#include <QDateTime>
#include <QTimer>

#include "plant/cycle/detectionrules.h"
#include "plant/cycle/machinecycle.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/cycle/runled.h"
#include "core/params/sysparam.h"
#include "plant/databaseflush.h"
#include "plant/modbuscommands.h"
#include "plant/operatorlog.h"
#include "plant/parametergroupswitch.h"
#include "plant/planteditorhost.h"
#include "plant/plantscreens.h"
#include "plant/plantstation.h"
#include "plant/plantstationcontext.h"
#include "core/system/boardhelpers.h"
#include "devices/io/controlport.h"
#include "platform/osactions.h"
#include "devices/cameras/cameraregistry.h"
#include "results/resstatisticsstore.h"
#include "results/savefialimagethread.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/engine/parallelevaluation.h"

// The cycle gets state_ and this plant as its host before the timers below exist, so its
// constructor must not start one. The screens and alerts are kept as references and have to
// outlive the plant.
Plant::Plant(PlantScreens &screens, OperatorAlerts &alerts, CycleEditorScreens &editor, QObject *parent)
    : QObject(parent), screens_(screens), alerts_(alerts),
      stationContext_(std::make_unique<PlantStationContext>(*this, editor)),
      cycle_(std::make_unique<MachineCycle>(state_, *this, screens, alerts, editor)),
      editorHost_(std::make_unique<PlantEditorHost>(*this))
{
    // One past the last position means that none is queued: with DetectCount 2 the positions are 0
    // and 1, and 2 stands for none. DetectCount is read here once, so it must be set before the
    // plant is built.
    state_.queuedPosition = DetectCount;
    for (int id = 0; id < CycleTimer::Count; ++id) {
        timers_[id] = new QTimer(this);
        timers_[id]->setSingleShot(CycleTimer::IsSingleShot(id));
        // Every cycle timer ends in the same entry, told apart by the id, which is captured by
        // value because the loop variable is gone when the timer fires.
        connect(timers_[id], &QTimer::timeout, this, [this, id] { cycle_->OnTimer(id); });
    }
    // The delay timers need consecutive ids from Delay0, one per position. Only their interval is
    // set here; nothing is started.
    for (int k = 0; k < MaxPositions; ++k)
        timers_[CycleTimer::Delay0 + k]->setInterval(MachineCycle::DelayTickMs);
    ledBlinkTimer_ = new QTimer(this);
    connect(ledBlinkTimer_, &QTimer::timeout, this, &Plant::SlotFPS);
    dayCheckTimer_ = new QTimer(this);
    connect(dayCheckTimer_, &QTimer::timeout, this, [this] {
        if (operatorLog_)
            operatorLog_->CheckDate();
    });
}

Plant::~Plant()
{
    // The callbacks kept outside the plant are emptied here and below while its members still
    // exist, so that none can be called into a plant that is gone.
    CameraOperatorLog = {};
    if (gpSaveFialImageThread) {
        gpSaveFialImageThread->requestInterruption();
        // A QThread must not be deleted while it runs, so the interruption is requested first and
        // then waited for. The wait has no time limit: the destructor blocks until the thread's
        // run has returned.
        gpSaveFialImageThread->wait();
        delete gpSaveFialImageThread;
        gpSaveFialImageThread = nullptr;
    }
    SetRestartSteps({});
    OsActions::SetBeforeMachineEnd({});
    delete gpResStatisticsStore;
    gpResStatisticsStore = nullptr;
    ResStatisticsStore::SetOpenFailureHandler({});
}

// ---- Stations and cameras ----

void Plant::OpenStations(const QList<CameraInterface *> &cameras)
{
    // The place in the list becomes the camera number, and cameras beyond MaxCameras get no
    // station.
    for (int c = 0; c < cameras.size() && c < MaxCameras; ++c)
        stations_[c] = std::make_unique<PlantStation>(c, cameras.at(c), *stationContext_,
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
            // Grabbing stops before the camera is closed. The station object itself stays, which
            // lets OpenCamerasAgain open the same camera later.
            station->StopGrab();
            station->CloseCamera();
        }
    }
}

void Plant::OpenCamerasAgain()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        CameraStation *station = Station(c);
        // Stations whose camera is still open are passed over, so a repeated call does not disturb
        // them. The parameters are sent only to thermal cameras, and only after the opening
        // succeeded.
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
    // An id out of range gives null, which StartTimer, StopTimer and TimerActive turn into doing
    // nothing or false.
    return id >= 0 && id < CycleTimer::Count ? timers_[id] : nullptr;
}

// ---- The IO board ----

void Plant::OnBoardConnectedChanged(bool connected)
{
    int row = TextBoardPortTaken;
    if (!connected)
        row = controlPort->BoardLost() ? TextBoardPortLost : TextBoardPortRefused;
    InsertRecord(TextRow(row).arg(controlPort->PortText()));
    // Cleared on both edges, so a verdict from before a loss does not count as judged during it.
    // VerdictShown then stays false until something is judged or the board is back.
    judgedWhileBoardAway_ = false;
    if (registerMap_)
        registerMap_->SetBoardAway(!connected);
    screens_.Repaint();
}

bool Plant::VerdictShown() const
{
    return !controlPort || controlPort->BoardConnected() || judgedWhileBoardAway_;
}

// ---- Detection control ----

void Plant::StartDetectHoldingClose()
{
    // Detection is started first so that the held close is set on top of whatever the start did to
    // the outputs. SysParamLive must be set, and controlPort too when the record asks for the
    // hold.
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

void Plant::SetDetectionState(int state)
{
    // The state is stored before the screens are told, so they read the new value when they react.
    // They are told even when the value is the same as before.
    state_.detectionState = state;
    screens_.DetectionStateChanged();
}

void Plant::SlotFPS()
{
    RunLed::Tick(state_.detectionState);
}

// ---- Operator log ----

void Plant::InsertRecord(const QString &s)
{
    if (operatorLog_)
        operatorLog_->Insert(s);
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
    // The parameter hides the method of the same name, hence this->. Starting a timer that already
    // runs restarts it with the new interval.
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
    // A zero timeout runs the task from the event loop, after the current handler has returned and
    // never inside Post itself. With the plant as context, a task still waiting when the plant is
    // destroyed is dropped.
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
        // Cameras without a station or engine are left out of both lists, which keeps them in
        // step: k in the hooks is a place in these lists, not a camera number. For cameras 0, 1
        // and 2 with no engine on 1, k = 1 is camera 2, so the result camera comes from
        // cameraIndex.
        if (station && station->engine) {
            engines.append(station->engine.get());
            stations.append(station);
        }
    }
    // The image work of every camera runs at once; the frame shown is the camera's own, and the result
    // store learns each camera just before its result is handed on, in camera order.
    ParallelEvaluation::Hooks hooks;
    // This hook can run for several cameras at the same time, so it may touch only the station of
    // its own k. Both hooks refer to the local list and must not be used after this method
    // returns.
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
    // The current record is read, changed and put back, so its other fields keep their values.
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

// The leading :: in the body selects the free function; without it the method would call itself
// endlessly.
void Plant::SetLed(int line, int level)
{
    ::SetLed(line, level);
}

void Plant::EnterNgStopView()
{
    // The view mode is switched before the screens are told, so they find the NG view already in
    // the state. LeaveNgStopView only tells the screens and leaves viewMode as it is.
    state_.viewMode = CycleState::ViewNg;
    screens_.EnterNgView();
}

void Plant::LeaveNgStopView()
{
    screens_.LeaveNgView();
}

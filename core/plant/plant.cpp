// The running plant: its timers wired once to the cycle, detection control, and the cycle's host.
#include "core/plant/plant.h"

#include <QDateTime>
#include <QTimer>

#include "core/cycle/machinecycle.h"
#include "core/cycle/runled.h"
#include "core/plant/plantscreens.h"
#include "core/system/boardhelpers.h"
#include "devices/io/controlport.h"
#include "results/resstatisticsstore.h"
#include "results/temperaturechartdata.h"

// Drives the machine cycle from timers and IO changes, and serves as the cycle's state and its
// host at once, which is why the cycle gets this object twice. Each cycle timer leads to OnTimer
// with its own id, and the cycle starts and stops timers by the same ids through StartTimer and
// StopTimer. Start sets the first step going; later IO changes restart the Run timer. Calls about
// screens and cameras go straight on to the PlantScreens object, which is held by reference and
// must outlive this one.
Plant::Plant(PlantScreens &screens, QObject *parent)
    : QObject(parent), screens_(screens), cycle_(std::make_unique<MachineCycle>(*this, *this))
{
    queuedPosition = DetectCount;
    for (int id = 0; id < CycleTimer::Count; ++id) {
        timers_[id] = new QTimer(this);
        timers_[id]->setSingleShot(CycleTimer::IsSingleShot(id));
        // The id is captured by value, so each timer keeps its own number after the loop has
        // ended.
        connect(timers_[id], &QTimer::timeout, this, [this, id] { cycle_->OnTimer(id); });
    }
    // The delay ids follow each other from Delay0, one for each position; the interval is preset
    // here, so a start without an interval uses it.
    for (int k = 0; k < MaxPositions; ++k)
        timers_[CycleTimer::Delay0 + k]->setInterval(MachineCycle::DelayTickMs);
    ledBlinkTimer_ = new QTimer(this);
    connect(ledBlinkTimer_, &QTimer::timeout, this, &Plant::SlotFPS);
}

// Defined here because the header only declares MachineCycle, and unique_ptr needs the full type
// to delete it.
Plant::~Plant() = default;

// Null for an id outside 0 to Count - 1, so the host calls that use it test the pointer and ignore
// such an id.
QTimer *Plant::timer(int id) const
{
    return id >= 0 && id < CycleTimer::Count ? timers_[id] : nullptr;
}

void Plant::Start()
{
    timers_[CycleTimer::Run]->start(RunStartMs);
    // The queued connection runs OnIOChange in this object's thread, where its timers must be
    // started. A second call of Start would connect the signal twice.
    connect(Port(), &ControlPort::sigIOChange, this, &Plant::OnIOChange, Qt::QueuedConnection);
    ledBlinkTimer_->start(LedBlinkMs);
    lastCycleTime = 0;
    // Held in tenths of a second: 12345 ms become 123.
    cycleStartTime = QDateTime::currentMSecsSinceEpoch() / 100;
}

void Plant::StartIOThread()
{
    Port()->StartIOThread(this, &Plant::Run);
}

void Plant::Run()
{
    cycle_->Run();
}

void Plant::OnIOChange()
{
    // Starting a running timer begins its wait anew, so changes less than 1 ms apart share one
    // step.
    timers_[CycleTimer::Run]->start(1);
}

// ---- Detection control ----

void Plant::StartDetect()
{
    cycle_->StartDetect();
    SetDetectionState(DetectRunning);
}

void Plant::StopDetect()
{
    cycle_->StopDetect();
    SetDetectionState(DetectStopped);
}

void Plant::SetStopDetect()
{
    cycle_->SetStopDetect();
    SetDetectionState(DetectStopped);
}

void Plant::SetDetectionState(int state)
{
    // Stored before the screens are told, so that they find the new value; they are told even when
    // it is unchanged.
    detectionState = state;
    screens_.DetectionStateChanged();
}

void Plant::SlotFPS()
{
    RunLed::Tick(detectionState);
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
    // Runs the task from the event loop after the caller has returned; with this as context it is
    // dropped when the Plant is gone by then.
    QTimer::singleShot(0, this, std::move(task));
}

ControlPort *Plant::Port()
{
    return screens_.Port();
}

CycleCamera *Plant::Camera(int camera)
{
    return screens_.Camera(camera);
}

void Plant::EvaluateCameras(const QList<int> &cameras, int position)
{
    screens_.EvaluateCameras(cameras, position);
}

void Plant::CheckNewDay()
{
    if (gpResStatisticsStore)
        gpResStatisticsStore->CheckNewDay();
}

void Plant::StartCycleResult(const QDateTime &roundStart)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    // The record is read, changed and written back whole, so its other fields keep the values they
    // had.
    ResultRecord record = store->CurrentResult();
    record.roundStart = roundStart;
    store->SetCurrentResult(record);
}

void Plant::CountResult(int hour, bool ok, int camera, int position)
{
    if (gpResStatisticsStore)
        gpResStatisticsStore->CountResult(hour, ok, camera, position);
}

void Plant::SetReportItems(int camera, const CameraReportItems &items)
{
    screens_.SetReportItems(camera, items);
}

void Plant::WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras)
{
    screens_.WriteVerdicts(cameras);
}

void Plant::WriteCounts()
{
    screens_.WriteCounts();
}

void Plant::WriteTemperatures(const QVector<int> &temperatures)
{
    screens_.WriteTemperatures(temperatures);
}

void Plant::SetNgStopPosition(int position)
{
    screens_.SetNgStopPosition(position);
}

void Plant::InsertRecord(const QString &text)
{
    screens_.InsertRecord(text);
}

// The body needs the leading :: to reach the free function; without it the method would call
// itself.
void Plant::SetLed(int line, int level)
{
    ::SetLed(line, level);
}

void Plant::ShowWarning(const QString &text)
{
    screens_.ShowWarning(text);
}

void Plant::HideWarning()
{
    screens_.HideWarning();
}

void Plant::WarnModal(const QString &text)
{
    screens_.WarnModal(text);
}

bool Plant::BacklightOff() const
{
    return screens_.BacklightOff();
}

void Plant::WakeScreen()
{
    screens_.WakeScreen();
}

bool Plant::SettingsWizardShown() const
{
    return screens_.SettingsWizardShown();
}

bool Plant::EditorColumnShown() const
{
    return screens_.EditorColumnShown();
}

void Plant::HideSettingsWizard()
{
    screens_.HideSettingsWizard();
}

bool Plant::ImageSourceLiveOrUnset() const
{
    return screens_.ImageSourceLiveOrUnset();
}

void Plant::EnterNgView()
{
    screens_.EnterNgView();
}

void Plant::LeaveNgView()
{
    screens_.LeaveNgView();
}

void Plant::ReCheckShown()
{
    screens_.ReCheckShown();
}

int Plant::CheckPermission()
{
    return screens_.CheckPermission();
}

void Plant::OpenEditorForCheck()
{
    screens_.OpenEditorForCheck();
}

bool Plant::EditorHold() const
{
    return screens_.EditorHold();
}

void Plant::SetEditorHold(bool hold)
{
    screens_.SetEditorHold(hold);
}

void Plant::Repaint()
{
    screens_.Repaint();
}

// The main window under the machine cycle.
#include "core/mainwindow/mainwindowcyclehost.h"

#include <QTimer>

#include "core/mainwindow/mojuwizard.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "results/camerareportform.h"
#include "results/resstatisticsstore.h"
#include "results/temperaturechartdata.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/pages/helpwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgtbox.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/view/cammerwidget.h"
#include "vision/engine/parallelevaluation.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

qint64 MainWindowCycleHost::NowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime MainWindowCycleHost::Now() const
{
    return QDateTime::currentDateTime();
}

QTimer *MainWindowCycleHost::Timer(int timer) const
{
    using namespace CycleTimer;
    if (timer == Run)
        return w_.runTimer;
    if (timer >= Debounce0 && timer < Debounce0 + 8)
        return w_.debounceTimers[timer - Debounce0];
    if (timer >= Delay0 && timer < Delay0 + 8)
        return w_.delayTimers[timer - Delay0];
    switch (timer) {
    case InputTimeout:
        return w_.inputTimeoutTimer;
    case ResultShow:
        return w_.resultTimer;
    case NgOut:
        return w_.ngOutTimer;
    case NotAllowClose:
        return w_.notAllowCloseTimer;
    case NotAllowEjector:
        return w_.notAllowEjectorTimer;
    case Output4First:
        return w_.output4Timers[0];
    case Output4Second:
        return w_.output4Timers[1];
    case AlarmReset:
        return w_.alarmResetTimer;
    default:
        return nullptr;
    }
}

void MainWindowCycleHost::StartTimer(int timer, int intervalMs)
{
    if (QTimer *t = Timer(timer))
        t->start(intervalMs);
}

void MainWindowCycleHost::StopTimer(int timer)
{
    if (QTimer *t = Timer(timer))
        t->stop();
}

bool MainWindowCycleHost::TimerActive(int timer) const
{
    QTimer *t = Timer(timer);
    return t && t->isActive();
}

void MainWindowCycleHost::Post(std::function<void()> task)
{
    QTimer::singleShot(0, &w_, std::move(task));
}

ControlPort *MainWindowCycleHost::Port()
{
    return w_.controlPort;
}

CycleCamera *MainWindowCycleHost::Camera(int camera)
{
    if (camera < 0 || camera >= MaxCameras || !w_.cammerWidgets[camera])
        return nullptr;
    std::unique_ptr<ViewCycleCamera> &adapter = cameras_[camera];
    if (!adapter || adapter->View() != w_.cammerWidgets[camera])
        adapter = std::make_unique<ViewCycleCamera>(w_.cammerWidgets[camera]);
    return adapter.get();
}

void MainWindowCycleHost::EvaluateCameras(const QList<int> &cameras, int position)
{
    QList<CammerAlgorithm *> engines;
    QList<CammerWidget *> views;
    for (int c : cameras) {
        CammerWidget *view = w_.cammerWidgets[c];
        if (view && view->engine) {
            engines.append(view->engine.get());
            views.append(view);
        }
    }
    // The image work of every camera runs at once; the frame shown is the camera's own, and the result
    // store learns each camera just before its result is handed on, in camera order.
    ParallelEvaluation::Hooks hooks;
    hooks.imageWork = [&views](int k) { ViewCycleCamera::CopyShownFrame(views[k]); };
    hooks.beforeCommit = [&views](int k) { ViewCycleCamera::SetResultCamera(views[k]->cameraIndex); };
    ParallelEvaluation::Run(engines, position, position, hooks);
}

void MainWindowCycleHost::CheckNewDay()
{
    if (gpResStatisticsStore)
        gpResStatisticsStore->CheckNewDay();
}

void MainWindowCycleHost::StartCycleResult(const QDateTime &roundStart)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    ResultRecord record = store->CurrentResult();
    record.roundStart = roundStart;
    store->SetCurrentResult(record);
}

void MainWindowCycleHost::CountResult(int hour, bool ok, int camera, int position)
{
    if (gpResStatisticsStore)
        gpResStatisticsStore->CountResult(hour, ok, camera, position);
}

void MainWindowCycleHost::SetReportItems(int camera, const CameraReportItems &items)
{
    CameraWgt_DataWidget *panel = w_.cameraBox ? w_.cameraBox->GetDataWidget(camera) : nullptr;
    if (!panel)
        return;
    // The form takes its own copy of the rows; nothing of the cycle's list stays shared with it.
    if (auto *form = panel->findChild<CameraReportForm *>(QStringLiteral("CameraReportForm")))
        form->SetReportItems(items);
}

void MainWindowCycleHost::WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras)
{
    if (w_.registerMap())
        w_.registerMap()->WriteVerdicts(cameras);
}

void MainWindowCycleHost::WriteCounts()
{
    w_.WriteCountsToModbus();
}

void MainWindowCycleHost::WriteTemperatures(const QVector<int> &temperatures)
{
    if (w_.registerMap())
        w_.registerMap()->WriteTemperatures(temperatures);
}

void MainWindowCycleHost::SetNgStopPosition(int position)
{
    if (w_.registerMap())
        w_.registerMap()->SetNgStopPosition(position);
}

void MainWindowCycleHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}

void MainWindowCycleHost::SetLed(int line, int level)
{
    ::SetLed(line, level);
}

void MainWindowCycleHost::ShowWarning(const QString &text)
{
    if (!gpWarnbox)
        return;
    gpWarnbox->setText(text);
    gpWarnbox->show();
}

void MainWindowCycleHost::HideWarning()
{
    if (gpWarnbox)
        gpWarnbox->hide();
}

void MainWindowCycleHost::WarnModal(const QString &text)
{
    Warnbox::ShowModal(text);
}

bool MainWindowCycleHost::BacklightOff() const
{
    return ::BacklightOff != 0;
}

void MainWindowCycleHost::WakeScreen()
{
    SetBacklight(1);
    const int seconds = SysParamLive->slot[Slot::ScreenOffSeconds];
    if (seconds > 0 && w_.screenOffTimer)
        w_.screenOffTimer->start(seconds * 1000);
}

bool MainWindowCycleHost::SettingsWizardShown() const
{
    return w_.wizardPara && w_.wizardPara->isVisible();
}

bool MainWindowCycleHost::EditorColumnShown() const
{
    return w_.drawROI && w_.drawROI->isVisible();
}

void MainWindowCycleHost::HideSettingsWizard()
{
    if (w_.wizardPara)
        w_.wizardPara->hide();
}

bool MainWindowCycleHost::ImageSourceLiveOrUnset() const
{
    return ::ImageSource == DrawROIWidget::SourceLive || ::ImageSource == DrawROIWidget::SourceNone;
}

void MainWindowCycleHost::EnterNgView()
{
    w_.selectedCamera = CameraCount == 1 ? 0 : CameraCount;
    if (w_.helpWidget)
        w_.helpWidget->hide();
    if (w_.wizardPara)
        w_.wizardPara->hide();
    if (w_.imagePicker) {
        w_.imagePicker->SelectSource(DrawROIWidget::SourceLive);
        w_.imagePicker->SelectCamera(w_.selectedCamera);
    }
    if (w_.drawROI)
        w_.drawROI->EnterEdit(false);
    w_.SetViewMode(MoJuWizard::ViewNg);
}

void MainWindowCycleHost::LeaveNgView()
{
    if (w_.drawROI)
        w_.drawROI->LeaveEdit();
    w_.SetViewMode(MoJuWizard::ViewNormal);
}

void MainWindowCycleHost::ReCheckShown()
{
    if (w_.drawROI)
        w_.drawROI->ReCheckFromCycle();
}

int MainWindowCycleHost::CheckPermission()
{
    return w_.CheckPermission();
}

void MainWindowCycleHost::OpenEditorForCheck()
{
    if (w_.drawROI) {
        w_.drawROI->EnterEdit(false);
        w_.drawROI->hide();
    }
    w_.SetViewMode(MoJuWizard::ViewEdit);
}

bool MainWindowCycleHost::EditorHold() const
{
    return AreaCheckPending != 0;
}

void MainWindowCycleHost::SetEditorHold(bool hold)
{
    AreaCheckPending = hold ? 1 : 0;
}

void MainWindowCycleHost::Repaint()
{
    w_.update();
}

void MainWindowCycleHost::StartDetect()
{
    w_.StartDetect();
}

void MainWindowCycleHost::SetStopDetect()
{
    w_.SetStopDetect();
}

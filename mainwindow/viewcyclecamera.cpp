// The camera view under the machine cycle.
#include "mainwindow/viewcyclecamera.h"

#include <QTimer>

#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/view/cammerwidget.h"

namespace {
constexpr int AlarmBlinkMs = 1000;
constexpr int CountdownX = 520;
constexpr int CountdownY = 5;
constexpr int CountdownWidth = 130;
constexpr int CountdownHeight = 36;
}  // namespace

void ViewCycleCamera::CopyShownFrame(CammerWidget *view)
{
    const cv::Mat &source = CameraSimulation ? view->positionedFrame : view->rawFrame;
    // copyTo duplicates the pixels, so a later write to the source frame leaves the shown picture
    // as it was evaluated.
    source.copyTo(view->shownFrame);
}

void ViewCycleCamera::SetResultCamera(int camera)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    // The whole record is read, changed in one field and written back, so the other fields of the
    // current result survive.
    ResultRecord record = store->CurrentResult();
    record.camera = camera;
    store->SetCurrentResult(record);
}

CammerData &ViewCycleCamera::Data()
{
    return *view_;
}

bool ViewCycleCamera::GrabFrame()
{
    return view_->GrabFrame();
}

bool ViewCycleCamera::Alive() const
{
    return view_->cameraAlive;
}

void ViewCycleCamera::WhiteBalanceOnce()
{
    view_->WhiteBalanceOnce();
}

void ViewCycleCamera::Evaluate(int position)
{
    // Without an engine nothing runs: the shown frame and the store's current camera also stay as
    // they were.
    if (!view_->engine)
        return;
    view_->engine->Register(position);
    view_->engine->Locate(position);
    // The copy waits for Register and Locate, because with the simulated camera it takes the
    // positioned frame rather than the raw one.
    CopyShownFrame(view_);
    // Set before Detect, so the current result already names this camera while the ROIs are
    // checked.
    SetResultCamera(view_->cameraIndex);
    view_->engine->Detect(position);
}

void ViewCycleCamera::RebuildModels(int position)
{
    if (!view_->engine)
        return;
    // The locator and the registration are set up again before training starts.
    view_->engine->InitLocate(position);
    view_->engine->InitRegister(position);
    view_->engine->Train(position);
}

void ViewCycleCamera::SaveReTrainImage(int position)
{
    view_->SaveReTrainImage(position);
}

void ViewCycleCamera::SaveFailImage(int position, bool ok)
{
    view_->SaveFailImage(position, ok ? 1 : 0);
}

void ViewCycleCamera::UpdateFailImage(int position, bool ok)
{
    view_->UpdateFailImage(position, ok ? 1 : 0);
}

void ViewCycleCamera::StartAlarmBlink()
{
    // Starting a QTimer that is already running restarts its interval, so a further NG begins a
    // full second anew.
    if (view_->alarmTimer)
        view_->alarmTimer->start(AlarmBlinkMs);
}

void ViewCycleCamera::Repaint()
{
    view_->update();
}

void ViewCycleCamera::RepaintCountdown()
{
    // Only the countdown's rectangle is repainted, not the whole view. Its corner follows the
    // view's scale while its size stays fixed: at scale 0.5 it starts at (260, 2) and is still 130
    // by 36.
    view_->update(static_cast<int>(CountdownX * view_->scaleX), static_cast<int>(CountdownY * view_->scaleY),
                  CountdownWidth, CountdownHeight);
}

bool ViewCycleCamera::Simulated() const
{
    return view_->IsSimulated();
}

void ViewCycleCamera::LoadSimulatedFrame()
{
    if (view_->camera)
        view_->camera->LoadSimulatedFrame();
}

QString ViewCycleCamera::SerialText() const
{
    return QString::fromLatin1(view_->serialText);
}

int ViewCycleCamera::FrameRate() const
{
    return view_->frameRate;
}

quint32 ViewCycleCamera::RefusedFrames() const
{
    // Without a camera the count stays 0, so comparing it with an earlier count shows no new
    // refusal.
    return view_->camera ? view_->camera->RefusedFrameCount() : 0;
}

QString ViewCycleCamera::RefusedFramesNote() const
{
    return view_->camera ? view_->camera->RefusedFramesNote() : QString();
}

void ViewCycleCamera::HandNoNewPicture(int position, const QString &reason)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    ResultRecord record = store->CurrentResult();
    record.camera = view_->cameraIndex;
    record.detect = position;
    record.detectStart = QDateTime::currentDateTime();
    // The record is a copy of the store's current result and may still carry ROI entries of an
    // earlier check; no ROI was measured here, so both lists are emptied.
    record.roiDetails.clear();
    record.roiResults.clear();
    record.result = 0;
    store->SetCurrentResult(record);
    // InsertResult is given only the reason, so the filled record has to be the store's current
    // result before this call.
    store->InsertResult(reason);
    view_->update();
}

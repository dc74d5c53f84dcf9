// A camera's station under the machine cycle.
#include "plant/plantstation.h"

#include <QDateTime>

#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/cammeralgorithm.h"

// Does one camera's part of the machine cycle on the CameraStation it holds by value. Evaluate
// runs the station's engine over a position, and RebuildModels prepares that engine for one.
// Results pass through the current record of the shared TemperatureChartData store, which is
// copied out, changed and set back. The engine, the camera and the view callbacks can each be
// missing; calls that need them then do nothing or return zero or empty text.
PlantStation::PlantStation(int cameraIndex, CameraInterface *camera, StationContext &plant,
                           CameraStation::WarnRow warn)
    : station_(cameraIndex, camera, &plant, std::move(warn))
{
}

void PlantStation::CopyShownFrame(CameraStation &station)
{
    // The pixels are copied, so later writes to the source frame do not change the picture on
    // show.
    const cv::Mat &source = CameraSimulation ? station.positionedFrame : station.rawFrame;
    source.copyTo(station.shownFrame);
}

void PlantStation::SetResultCamera(int camera)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    // Only the camera changes; what earlier steps put into the current result is stored back as it
    // was.
    ResultRecord record = store->CurrentResult();
    record.camera = camera;
    store->SetCurrentResult(record);
}

CammerData &PlantStation::Data()
{
    return station_;
}

bool PlantStation::GrabFrame()
{
    return station_.GrabFrame();
}

bool PlantStation::Alive() const
{
    return station_.cameraAlive;
}

void PlantStation::WhiteBalanceOnce()
{
    station_.WhiteBalanceOnce();
}

void PlantStation::Evaluate(int position)
{
    if (!station_.engine)
        return;
    // The order matters: the shown frame is copied as Register and Locate leave it, and the shared
    // current result must name this camera before Detect runs, or it could still name the camera
    // evaluated before.
    station_.engine->Register(position);
    station_.engine->Locate(position);
    CopyShownFrame(station_);
    SetResultCamera(station_.cameraIndex);
    station_.engine->Detect(position);
}

void PlantStation::RebuildModels(int position)
{
    if (!station_.engine)
        return;
    // Both initialisations come before Train. Locate goes first here, the reverse of the order in
    // Evaluate.
    station_.engine->InitLocate(position);
    station_.engine->InitRegister(position);
    station_.engine->Train(position);
}

void PlantStation::SaveReTrainImage(int position)
{
    station_.SaveReTrainImage(position);
}

void PlantStation::SaveFailImage(int position, bool ok)
{
    station_.SaveFailImage(position, ok ? 1 : 0);
}

void PlantStation::UpdateFailImage(int position, bool ok)
{
    station_.UpdateFailImage(position, ok ? 1 : 0);
}

void PlantStation::StartAlarmBlink()
{
    if (station_.startAlarmBlink)
        station_.startAlarmBlink();
}

void PlantStation::Repaint()
{
    if (station_.repaint)
        station_.repaint();
}

void PlantStation::RepaintCountdown()
{
    if (station_.repaintCountdown)
        station_.repaintCountdown();
}

bool PlantStation::Simulated() const
{
    return station_.IsSimulated();
}

void PlantStation::LoadSimulatedFrame()
{
    if (station_.camera)
        station_.camera->LoadSimulatedFrame();
}

QString PlantStation::SerialText() const
{
    return QString::fromLatin1(station_.serialText);
}

int PlantStation::FrameRate() const
{
    return station_.frameRate;
}

quint32 PlantStation::RefusedFrames() const
{
    // No camera reads as 0, the same as a camera that has refused nothing.
    return station_.camera ? station_.camera->RefusedFrameCount() : 0;
}

QString PlantStation::RefusedFramesNote() const
{
    return station_.camera ? station_.camera->RefusedFramesNote() : QString();
}

void PlantStation::HandNoNewPicture(int position, const QString &reason)
{
    // The current record is reused, so the ROI lists are emptied and the result set to 0 to keep
    // an earlier evaluation's findings out of this entry. InsertResult is given only the reason,
    // so the record has to be made current before it.
    TemperatureChartData *store = TemperatureChartData::instance();
    ResultRecord record = store->CurrentResult();
    record.camera = station_.cameraIndex;
    record.detect = position;
    record.detectStart = QDateTime::currentDateTime();
    record.roiDetails.clear();
    record.roiResults.clear();
    record.result = 0;
    store->SetCurrentResult(record);
    store->InsertResult(reason);
    Repaint();
}

// The station of one camera: construction, frame grab, pictures and the watchdog.
#include "vision/view/camerastation.h"

#include <algorithm>
#include <cstring>

#include <QDateTime>
#include <QTimer>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameratype.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/stationcontext.h"
#include "vision/record/templatefiles.h"
#include "vision/view/ngpicture.h"
#include "vision/view/templatecapture.h"

namespace {

const SysParam &Param()
{
    return *SysParamLive;
}

QSize ImageSize(CameraInterface *camera)
{
    int width = 0, height = 0;
    camera->GetImageSize(&width, &height);
    return QSize(width, height);
}

int TemplatesKept()
{
    return std::max(1, static_cast<int>(Param().slot[Slot::TemplatesKept]));
}
}  // namespace

CameraStation::CameraStation(int index, CameraInterface *cam, StationContext *plant, WarnRow warn)
    : CammerData(index, ImageSize(cam).width(), ImageSize(cam).height(), cam->IsColorMode(), DetectCount,
                 TemplatesKept()),
      CameraLink(index, cam),
      plant_(plant ? plant : StationContext::AtRest())
{
    // Identity and kind.
    interfaceId = camera->GetInterfaceID();
    const QByteArray key = camera->GetSerialNumber().toLatin1().left(SerialTextBytes - 1);
    std::memcpy(serialText, key.constData(), key.size());
    serialText[key.size()] = 0;
    cameraOpen = true;
    const int kind = camera->GetCameraKind();
    thermal = (kind & CAMERA_THERMAL) != 0;
    simulated = kind == CAMERA_SIMULATED;

    // Stored settings.
    ApplyCameraParams();

    // Templates, with the synthetic one where template 0 is missing; ignore masks.
    TemplateFiles::LoadTemplates(*this);
    LoadIgnoreMasks();

    // The live record and its ROI masks.
    liveRecord.LoadFromDB(ParameterManager::instance()->ParamQuery(), imageWidth, imageHeight, liveRoiMasks,
                          [warn](int textRow) {
                              if (warn)
                                  warn(textRow);
                          });

    // The engine, which trains every enabled position.
    engine = std::make_unique<CammerAlgorithm>(&liveRecord, this, plant_);
    engine->temperatureOf = [this](int position, int roi) -> std::optional<int> {
        bool measured = true;
        const int t = TemperatureOf(position, roi, &measured);
        return measured ? std::optional<int>(t) : std::nullopt;
    };
    engine->repaint = [this]() { Repaint(); };

    if (thermal)
        SendParamToCamera();
    if (cameraOpen) {
        grabbing = true;
        camera->StartGrabbing();
    }

    watchdogTimer = new QTimer(this);
    connect(watchdogTimer, &QTimer::timeout, this, &CameraStation::TimerFPS);
    watchdogTimer->start(CameraWatchdog::IntervalMs);
    connect(camera, &CameraInterface::sigConnectionLost, this, &CameraStation::SlotCameraLost, Qt::QueuedConnection);
}

CameraStation::~CameraStation() = default;

void CameraStation::Repaint()
{
    if (repaint)
        repaint();
}

bool CameraStation::GrabFrame()
{
    const bool fresh = camera->GetFrame(rawFrame.data);
    if (fresh)
        ++frameCounter;
    grabTime = 0;
    if (Param().slot[Slot::ExternalTrigger] != 0 || !plant_->LiveFrameShown())
        return fresh;
    grabTime = QDateTime::currentMSecsSinceEpoch();
    std::memcpy(shownFrame.data, rawFrame.data, frameBytes);
    Repaint();
    return fresh;
}

void CameraStation::SendParamToCamera()
{
    SendTemperatureRegions(&liveRecord);
}

void CameraStation::LoadIgnoreMasks()
{
    TemplateFiles::LoadIgnoreMasks(*this);
}

void CameraStation::SaveReTrainImage(int position)
{
    TemplateCapture::SaveReTrainImage(*this, position);
    Repaint();
}

void CameraStation::SaveFailImage(int position, int kind)
{
    NgPicture::SaveFailImage(*this, position, kind, plant_->SafetyDoorRun());
}

void CameraStation::UpdateFailImage(int position, int kind)
{
    NgPicture::UpdateFailImage(cameraIndex, position, kind, *plant_);
}

void CameraStation::TimerFPS()
{
    const CameraWatchdog::Outcome outcome =
        watchdog.Tick(*this, QString::fromLatin1(serialText), [this](const QString &line) {
            plant_->InsertRecord(line);
        });
    if (outcome != CameraWatchdog::Alive)
        Repaint();
}

void CameraStation::SlotCameraLost()
{
    const CameraWatchdog::Outcome outcome =
        watchdog.LossNoticed(*this, QString::fromLatin1(serialText), [this](const QString &line) {
            plant_->InsertRecord(line);
        });
    if (outcome != CameraWatchdog::Alive)
        Repaint();
}

void CameraStation::InitRegister(int position)
{
    if (engine)
        engine->InitRegister(position);
}

void CameraStation::InitLocate(int position)
{
    if (engine)
        engine->InitLocate(position);
}

void CameraStation::Train(int position)
{
    if (engine)
        engine->Train(position);
}

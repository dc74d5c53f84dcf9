// Loss, refused-frame and reconnect decisions of the camera watchdog.
#include "vision/view/camerawatchdog.h"

#include <QCoreApplication>
#include <QDebug>

#include <limits>

#include "core/system/globals.h"
#include "devices/cameras/camerainterface.h"
#include "vision/engine/cameralink.h"

namespace {
constexpr int LossTextRow = 332;
}

void CameraWatchdog::RecordLoss(CameraLink &link, const QString &serialText, const Log &log)
{
    link.cameraAlive = false;
    refusedFormat_.clear();
    qWarning("camera %s lost (loss %d)", qPrintable(serialText), link.lossCount);
    // The driver lets a lost device go without waiting on it.
    link.camera->StopAndClose();
    if (log)
        log(TextRow(LossTextRow).arg(QString::number(link.lossCount), serialText));
    ++link.lossCount;
}

CameraWatchdog::Outcome CameraWatchdog::TryReconnect(CameraLink &link, const QString &serialText, const Log &log,
                                                     Outcome outcome)
{
    // The driver runs discovery and the open off this thread: a failed try costs nothing here.
    link.cameraAlive = link.camera->Reconnect();
    if (!link.cameraAlive)
        return outcome;
    qInfo("camera %s reconnected", qPrintable(serialText));
    if (log)
        log(QCoreApplication::translate("CammerWidget", "相机%1，重连成功").arg(serialText));
    link.ApplyCameraParams();
    return Reconnected;
}

void CameraWatchdog::CheckRefused(CameraLink &link, const QString &serialText, bool framesArrived, bool refusedArrived)
{
    // The driver keeps the format of the last refused frame until one is stored: a camera that stopped
    // sending altogether does not send that format now.
    const QString refused =
        framesArrived || !refusedArrived || !link.grabbing ? QString() : link.camera->RefusedFrameFormat();
    if (refused == refusedFormat_)
        return;
    refusedFormat_ = refused;
    // The driver warned of the refused frames when they began; this says they are all there is.
    if (refused.isEmpty())
        return;
    const QString note = link.camera->RefusedFramesNote();
    qInfo("camera %s sends only %s frames, which are not stored%s: no picture until it sends frames of the "
          "size and format the camera's mode stores",
          qPrintable(serialText), qPrintable(refused), note.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + note + ")"));
}

CameraWatchdog::Outcome CameraWatchdog::Tick(CameraLink &link, const QString &serialText, const Log &log)
{
    // A camera closed on purpose is left alone: no reconnect would be wanted.
    if (!link.cameraOpen)
        return link.cameraAlive ? Alive : StillLost;
    CameraInterface *camera = link.camera;
    int count = 0;
    const bool framesArrived = camera->FramesSinceLastCheck(&count);
    link.framesLastSecond = count;
    const quint32 refusedNow = camera->RefusedFrameCount();
    // A count below the last one started again (a driver made anew).
    const quint32 refused = refusedNow >= refusedSeen_ ? refusedNow - refusedSeen_ : refusedNow;
    refusedSeen_ = refusedNow;
    const qint64 arrived = qint64(qMax(count, 0)) + refused;
    if (arrived > 0)
        link.frameRate = int(qMin<qint64>(arrived, std::numeric_limits<int>::max()));

    Outcome outcome = link.cameraAlive ? Alive : StillLost;
    if (!framesArrived && link.grabbing && link.cameraAlive) {
        link.cameraAlive = camera->IsConnected();
        if (!link.cameraAlive) {
            RecordLoss(link, serialText, log);
            outcome = Lost;
        }
    }
    if (link.cameraAlive) {
        CheckRefused(link, serialText, framesArrived, refused != 0);
        return outcome;
    }
    return TryReconnect(link, serialText, log, outcome);
}

CameraWatchdog::Outcome CameraWatchdog::LossNoticed(CameraLink &link, const QString &serialText, const Log &log)
{
    if (!link.cameraOpen || !link.cameraAlive || !link.grabbing || link.camera->IsConnected())
        return link.cameraAlive ? Alive : StillLost;
    RecordLoss(link, serialText, log);
    return TryReconnect(link, serialText, log, Lost);
}

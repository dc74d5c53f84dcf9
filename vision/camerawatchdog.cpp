// Loss, frozen-camera and reconnect decisions of the camera watchdog.
#include "vision/camerawatchdog.h"

#include <QCoreApplication>
#include <QDebug>

#include "core/system/globals.h"
#include "devices/cameras/camerainterface.h"
#include "vision/cameralink.h"

namespace {
constexpr int LossTextRow = 332;
}

CameraWatchdog::Outcome CameraWatchdog::Tick(CameraLink &link, const QString &serialText,
                                             const std::function<void(const QString &)> &log)
{
    // A camera closed on purpose is left alone: no reconnect would be wanted.
    if (!link.cameraOpen) {
        silentTicks_ = 0;
        return link.cameraAlive ? Alive : StillLost;
    }
    CameraInterface *camera = link.camera;
    int count = 0;
    const bool framesArrived = camera->FramesSinceLastCheck(&count);
    link.framesLastSecond = count;
    if (framesArrived || !link.grabbing)
        silentTicks_ = 0;

    Outcome outcome = link.cameraAlive ? Alive : StillLost;
    if (!framesArrived && link.grabbing && link.cameraAlive) {
        bool connected = camera->IsConnected();
        // The simulated camera never loses its pictures, and a triggered camera waits for its trigger.
        if (connected && !link.IsSimulated() && !link.TriggerModeOn() && ++silentTicks_ >= FrozenTicks) {
            qWarning("camera %s: connected but no frame for %d s; treated as lost", qPrintable(serialText),
                     silentTicks_ * IntervalMs / 1000);
            connected = false;
        }
        link.cameraAlive = connected;
        if (!connected) {
            qWarning("camera %s lost (loss %d)", qPrintable(serialText), link.lossCount);
            silentTicks_ = 0;
            camera->StopAndClose();
            if (log)
                log(TextRow(LossTextRow).arg(QString::number(link.lossCount), serialText));
            ++link.lossCount;
            outcome = Lost;
        }
    }
    if (link.cameraAlive)
        return outcome;

    link.cameraAlive = camera->Reconnect();
    if (!link.cameraAlive)
        return outcome;
    qInfo("camera %s reconnected", qPrintable(serialText));
    if (log)
        log(QCoreApplication::translate("CammerWidget", "相机%1，重连成功").arg(serialText));
    link.ApplyCameraParams();
    return Reconnected;
}

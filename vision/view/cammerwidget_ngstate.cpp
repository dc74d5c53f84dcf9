// The camera view: the NG state, its alarm blink and pictures, and the camera watchdog.
#include "vision/view/cammerwidget.h"

#include <QTimer>

#include "vision/cameraviewcontext.h"
#include "vision/view/ngpicture.h"

void CammerWidget::TimerShowAlarm()
{
    if (overallOk) {
        blinkState = 0;
        alarmTimer->stop();
    } else {
        blinkState = blinkState ? 0 : 1;
    }
    update();
}

void CammerWidget::SaveFailImage(int position, int kind)
{
    NgPicture::SaveFailImage(*this, position, kind, context_->SafetyDoorRun());
}

void CammerWidget::UpdateFailImage(int position, int kind)
{
    NgPicture::UpdateFailImage(cameraIndex, position, kind, *context_);
}

void CammerWidget::TimerFPS()
{
    const CameraWatchdog::Outcome outcome =
        watchdog.Tick(*this, QString::fromLatin1(serialText), [this](const QString &line) {
            context_->InsertRecord(line);
        });
    if (outcome != CameraWatchdog::Alive)
        update();
}

void CammerWidget::SlotCameraLost()
{
    const CameraWatchdog::Outcome outcome =
        watchdog.LossNoticed(*this, QString::fromLatin1(serialText), [this](const QString &line) {
            context_->InsertRecord(line);
        });
    if (outcome != CameraWatchdog::Alive)
        update();
}

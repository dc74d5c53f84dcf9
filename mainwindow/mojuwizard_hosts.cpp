// Main window: its answers to the kit and the camera views; zoom and events.
#include "mainwindow/mojuwizard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

#include "plant/cycle/modbusregistermap.h"
#include "mainwindow/passwordprompt.h"
#include "mainwindow/permissioncheck.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "roieditor/drawroiwidget.h"
#include "widgets/floatslider.h"
#include "widgets/kitglobals.h"
#include "widgets/numberinput.h"
#include "widgets/numcharinput.h"

// ---- Kit host ----

bool MoJuWizard::GetIO(bool output, int index) const
{
    return plant_->controlPort ? plant_->controlPort->GetIO(output, index) : false;
}

// ---- Camera-view context ----

int MoJuWizard::ImageSource() const
{
    return ::ImageSource == DrawROIWidget::SourceNone ? int(LiveSource) : ::ImageSource;
}

void MoJuWizard::SetPanAnchor(int x, int y)
{
    panX = x;
    panY = y;
}

void MoJuWizard::PanImage(int x, int y)
{
    if (!(zoom.factor > 1.0))
        return;
    zoom.offsetX += x - panX;
    zoom.offsetY += y - panY;
    panX = x;
    panY = y;
    if (zoomSlider)
        zoomSlider->RestartResetTimer();
    update();
}

void MoJuWizard::SetCursorReadout(int imageX, int imageY, int)
{
    cursorX = imageX;
    cursorY = imageY;
}

QImage MoJuWizard::RecordImage() const
{
    return drawROI ? drawROI->RecordImage() : QImage();
}

int MoJuWizard::CheckPermission()
{
    return PermissionCheck::CheckPermission(SysParamLive, this, RunPasswordBox);
}

bool MoJuWizard::CheckServicePermission()
{
    return PermissionCheck::CheckServicePermission(this, RunPasswordBox);
}

int MoJuWizard::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return plant_->State().pictureState[camera][position];
}

void MoJuWizard::SetPictureState(int camera, int position, int state)
{
    plant_->SetPictureState(camera, position, state);
}

double MoJuWizard::DelayCountdown() const
{
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k) {
        if (plant_->TimerActive(CycleTimer::Delay0 + k))
            return plant_->State().remainingDelay[k];
    }
    return 0.0;
}

quint32 MoJuWizard::CameraNgCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? plant_->State().counters.cameraNg[camera] : 0;
}

quint32 MoJuWizard::CameraTotalCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? plant_->State().counters.cameraTotal[camera] : 0;
}

// ---- Operator log ----

void MoJuWizard::InsertRecord(const QString &s)
{
    plant_->InsertRecord(s);
}

// ---- Zoom and events ----

void MoJuWizard::MScale(float value)
{
    zoom.Scale(value, cursorX, cursorY);
    update();
}

void MoJuWizard::MScaleSetToMin()
{
    zoomSlider->Reset();
}

void MoJuWizard::OnZoomSlider(float value)
{
    MScale(value);
}

bool MoJuWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        if (gpNumberInput && gpNumberInput->isVisible())
            gpNumberInput->hide();
        if (gpNumCharInput && gpNumCharInput->isVisible())
            gpNumCharInput->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void MoJuWizard::mouseReleaseEvent(QMouseEvent *event)
{
    setFocus();
    QWidget::mouseReleaseEvent(event);
}

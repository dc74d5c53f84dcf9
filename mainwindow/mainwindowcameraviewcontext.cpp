// The main window under the camera views.
#include "mainwindow/mainwindowcameraviewcontext.h"

#include "mainwindow/mojuwizard.h"
#include "devices/io/controlport.h"
#include "roieditor/drawroiwidget.h"
#include "widgets/floatslider.h"

int MainWindowCameraViewContext::SelectedCamera() const
{
    return w_.selectedCamera;
}

void MainWindowCameraViewContext::SetSelectedCamera(int camera)
{
    w_.selectedCamera = camera;
}

int MainWindowCameraViewContext::ViewMode() const
{
    return w_.plant()->State().viewMode;
}

int MainWindowCameraViewContext::ImageSource() const
{
    return ::ImageSource == DrawROIWidget::SourceNone ? int(LiveSource) : ::ImageSource;
}

bool MainWindowCameraViewContext::IoBoardConnected() const
{
    // No port built yet (the window under construction): nothing to tell.
    const Plant *plant = w_.plant();
    return !plant || !plant->controlPort || plant->controlPort->BoardConnected();
}

int MainWindowCameraViewContext::EditorPosition() const
{
    return w_.editPosition;
}

int MainWindowCameraViewContext::CurrentPosition() const
{
    return w_.plant()->State().currentPosition;
}

double MainWindowCameraViewContext::ZoomFactor() const
{
    return w_.zoom.factor;
}

double MainWindowCameraViewContext::ZoomOffsetX() const
{
    return w_.zoom.offsetX;
}

double MainWindowCameraViewContext::ZoomOffsetY() const
{
    return w_.zoom.offsetY;
}

void MainWindowCameraViewContext::SetPanAnchor(int x, int y)
{
    w_.panX = x;
    w_.panY = y;
}

void MainWindowCameraViewContext::PanImage(int x, int y)
{
    if (!(w_.zoom.factor > 1.0))
        return;
    w_.zoom.offsetX += x - w_.panX;
    w_.zoom.offsetY += y - w_.panY;
    w_.panX = x;
    w_.panY = y;
    if (w_.zoomSlider)
        w_.zoomSlider->RestartResetTimer();
    w_.update();
}

void MainWindowCameraViewContext::SetCursorReadout(int imageX, int imageY, int)
{
    w_.cursorX = imageX;
    w_.cursorY = imageY;
}

int MainWindowCameraViewContext::DrawMode() const
{
    return w_.drawMode;
}

void MainWindowCameraViewContext::SetDrawMode(int mode)
{
    w_.drawMode = mode;
}

bool MainWindowCameraViewContext::Freehand() const
{
    return w_.freehand;
}

bool MainWindowCameraViewContext::CopyRequest() const
{
    return w_.copyRequest;
}

void MainWindowCameraViewContext::SetCopyRequest(bool request)
{
    w_.copyRequest = request;
}

void MainWindowCameraViewContext::RestartHintTimer()
{
    w_.RestartHintTimer();
}

void MainWindowCameraViewContext::InsertRecord(const QString &s)
{
    w_.plant()->InsertRecord(s);
}

QImage MainWindowCameraViewContext::RecordImage() const
{
    return w_.drawROI ? w_.drawROI->RecordImage() : QImage();
}

void MainWindowCameraViewContext::AppendTemperature(int camera, int value)
{
    w_.plant()->AppendTemperature(camera, value);
}

bool MainWindowCameraViewContext::SafetyDoorRun() const
{
    return w_.plant()->State().safetyDoorRun;
}

int MainWindowCameraViewContext::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return w_.plant()->State().pictureState[camera][position];
}

void MainWindowCameraViewContext::SetPictureState(int camera, int position, int state)
{
    w_.plant()->SetPictureState(camera, position, state);
}

int MainWindowCameraViewContext::DetectionState() const
{
    return w_.plant()->State().detectionState;
}

int MainWindowCameraViewContext::DisplayState() const
{
    return w_.plant()->State().displayState;
}

double MainWindowCameraViewContext::DelayCountdown() const
{
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k) {
        if (w_.plant()->TimerActive(CycleTimer::Delay0 + k))
            return w_.plant()->State().remainingDelay[k];
    }
    return 0.0;
}

quint32 MainWindowCameraViewContext::CameraNgCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? w_.plant()->State().counters.cameraNg[camera] : 0;
}

quint32 MainWindowCameraViewContext::CameraTotalCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? w_.plant()->State().counters.cameraTotal[camera] : 0;
}

void MainWindowCameraViewContext::ToggleImagePicker(int y)
{
    w_.ToggleImagePicker(y);
}

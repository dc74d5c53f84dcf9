// The main window under the camera views.
#include "mainwindow/mainwindowcameraviewcontext.h"

#include <QTimer>

#include "mainwindow/mojuwizard.h"
#include "mainwindow/windowwidgets.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "widgets/floatslider.h"

namespace {
// Gives the camera views their picture of the window and takes back what they change. Zoom, pan,
// tool and camera values live in the WindowViewState held here, while the view mode is read from
// the plant and the image source from a global. The plain setters store a value and request no
// repaint; a repaint comes from a pan that took effect or from the end of a hint. Widgets are
// looked up through ui_ at the time of the call, so a widget not yet built means no action or an
// empty image.
constexpr int HintMs = 3000;
}  // namespace

MainWindowCameraViewContext::MainWindowCameraViewContext(MoJuWizard &window, WindowWidgets &widgets)
    : w_(window), ui_(widgets), hintTimer_(new QTimer(&window))
{
    // The hint ends with a repaint of the views.
    QObject::connect(hintTimer_, &QTimer::timeout, &window, [this] {
        // A QTimer repeats by default, so without this stop the window would be repainted every
        // 3000 ms after a single hint.
        hintTimer_->stop();
        w_.update();
    });
}

int MainWindowCameraViewContext::SelectedCamera() const
{
    return state_.selectedCamera;
}

void MainWindowCameraViewContext::SetSelectedCamera(int camera)
{
    state_.selectedCamera = camera;
}

int MainWindowCameraViewContext::ViewMode() const
{
    return w_.plant()->State().viewMode;
}

int MainWindowCameraViewContext::ImageSource() const
{
    // The leading :: reads the global variable; without it the name would mean this method. Values
    // other than SourceNone pass through unchanged.
    return ::ImageSource == DrawROIWidget::SourceNone ? int(LiveSource) : ::ImageSource;
}

int MainWindowCameraViewContext::EditorPosition() const
{
    return state_.editor.editPosition;
}

double MainWindowCameraViewContext::ZoomFactor() const
{
    return state_.zoom.factor;
}

double MainWindowCameraViewContext::ZoomOffsetX() const
{
    return state_.zoom.offsetX;
}

double MainWindowCameraViewContext::ZoomOffsetY() const
{
    return state_.zoom.offsetY;
}

void MainWindowCameraViewContext::SetPanAnchor(int x, int y)
{
    state_.panX = x;
    state_.panY = y;
}

void MainWindowCameraViewContext::PanImage(int x, int y)
{
    // When Pan reports false, the zoom's reset timer is left running and nothing is repainted.
    if (!state_.Pan(x, y))
        return;
    if (ui_.zoomSlider)
        ui_.zoomSlider->RestartResetTimer();
    w_.update();
}

void MainWindowCameraViewContext::SetCursorReadout(int imageX, int imageY, int)
{
    // The pixel value, the unnamed third argument, is not kept.
    state_.cursorX = imageX;
    state_.cursorY = imageY;
}

int MainWindowCameraViewContext::DrawMode() const
{
    return state_.editor.drawMode;
}

void MainWindowCameraViewContext::SetDrawMode(int mode)
{
    state_.editor.drawMode = mode;
}

bool MainWindowCameraViewContext::Freehand() const
{
    return state_.editor.freehand;
}

bool MainWindowCameraViewContext::CopyRequest() const
{
    return state_.editor.copyRequest;
}

void MainWindowCameraViewContext::SetCopyRequest(bool request)
{
    state_.editor.copyRequest = request;
}

void MainWindowCameraViewContext::RestartHintTimer()
{
    // Starting a running timer begins its interval again, so the hint ends 3000 ms after the
    // latest call: calls at 0 and 2000 ms end it at 5000 ms.
    hintTimer_->start(HintMs);
}

QImage MainWindowCameraViewContext::RecordImage() const
{
    return ui_.drawROI ? ui_.drawROI->RecordImage() : QImage();
}

void MainWindowCameraViewContext::ToggleImagePicker(int y)
{
    if (!ui_.imagePicker)
        return;
    if (ui_.imagePicker->isVisible()) {
        ui_.imagePicker->hide();
        return;
    }
    ui_.imagePicker->move(0, y);
    // Not window-modal: tied to the window on showing, it would block it, and the camera title's next
    // press, which hides the picker, would never arrive.
    ui_.imagePicker->show();
}

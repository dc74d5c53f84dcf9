// The screen areas' hosts over the main window.
#include "core/mainwindow/mainwindowscreenhosts.h"

#include "core/mainwindow/mojuwizard.h"
#include "devices/io/controlport.h"
#include "roieditor/imagepickform.h"
#include "settings/customionamewidget.h"
#include "settings/wizardparawidget.h"
#include "vision/camerawgtbox.h"
#include "vision/cammerwidget.h"

void MainWindowEditorHost::EndDrawing()
{
    w_.drawMode = 0;
    w_.update();
}

bool MainWindowEditorHost::ReCheckCurrentPosition()
{
    w_.ResetRun();
    for (int c = 0; c < CameraCount; ++c)
        w_.RunAlgorithm(c, w_.currentPosition);
    w_.CheckNG(false);
    return w_.viewMode == MoJuWizard::ViewNg;
}

void MainWindowEditorHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}

void MainWindowEditorHost::ReturnToNormalView()
{
    AreaCheckPending = 0;
    w_.viewMode = MoJuWizard::ViewNormal;
    w_.SetViewMode(MoJuWizard::ViewNormal);
    w_.BackTrain();
}

void MainWindowEditorHost::SetEditPosition(int position)
{
    w_.editPosition = position;
}

int MainWindowEditorHost::EditPosition() const
{
    return w_.editPosition;
}

int MainWindowEditorHost::CyclePosition() const
{
    return w_.currentPosition;
}

int MainWindowEditorHost::SelectedCamera() const
{
    return w_.selectedCamera;
}

void MainWindowEditorHost::SetSelectedCamera(int camera)
{
    w_.selectedCamera = camera;
}

void MainWindowEditorHost::ChangeCamera()
{
    w_.ChangeCammer();
}

int MainWindowEditorHost::ViewMode() const
{
    return w_.viewMode;
}

int MainWindowEditorHost::WindowHeight() const
{
    return w_.height();
}

int MainWindowEditorHost::CheckPermission()
{
    return w_.CheckPermission();
}

void MainWindowEditorHost::AlarmOutputOff()
{
    if (!w_.controlPort)
        return;
    w_.controlPort->SetOutput(2, false);
    w_.controlPort->PublishOutputs();
}

void MainWindowEditorHost::ZoomToMin()
{
    w_.MScaleSetToMin();
}

void MainWindowEditorHost::SetZoomSliderVisible(bool visible)
{
    w_.SetZoomSliderVisible(visible);
}

bool MainWindowEditorHost::IsPanelVisible(int camera) const
{
    return !w_.cameraBox || w_.cameraBox->IsPanelVisible(camera);
}

CammerWidget *MainWindowEditorHost::CameraView(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? w_.cammerWidgets[camera] : nullptr;
}

int MainWindowEditorHost::DrawMode() const
{
    return w_.drawMode;
}

void MainWindowEditorHost::SetDrawMode(int mode)
{
    w_.drawMode = mode;
}

bool MainWindowEditorHost::Freehand() const
{
    return w_.freehand;
}

void MainWindowEditorHost::SetFreehand(bool freehand)
{
    w_.freehand = freehand;
}

bool MainWindowEditorHost::CopyRequest() const
{
    return w_.copyRequest;
}

void MainWindowEditorHost::SetCopyRequest(bool request)
{
    w_.copyRequest = request;
}

void MainWindowEditorHost::SelectPickerDetect(int position)
{
    if (w_.imagePicker)
        w_.imagePicker->SelectDetect(position);
}

void MainWindowEditorHost::Repaint()
{
    w_.update();
}

QWidget *MainWindowSettingsHost::Window() const
{
    return &w_;
}

int MainWindowSettingsHost::AccessLevel() const
{
    return w_.AccessLevel();
}

void MainWindowSettingsHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}

void MainWindowSettingsHost::SetAccessLevel(int level)
{
    w_.SetAccessLevel(level);
}

bool MainWindowSettingsHost::CheckServicePermission()
{
    return w_.CheckServicePermission();
}

void MainWindowSettingsHost::ShowWizard()
{
    if (w_.wizardPara)
        w_.wizardPara->show();
}

void MainWindowSettingsHost::ShowIoNames()
{
    if (w_.ioNameWidget)
        w_.ioNameWidget->show();
}

bool MainWindowSettingsHost::FirstCameraSimulated() const
{
    return CameraCount > 0 && w_.cammerWidgets[0] && w_.cammerWidgets[0]->IsSimulated();
}

bool MainWindowSettingsHost::RestartProgram()
{
    return w_.RestartProgram();
}

QWidget *MainWindowResultScreenHost::Window() const
{
    return &w_;
}

int MainWindowResultScreenHost::AccessLevel() const
{
    return w_.AccessLevel();
}

void MainWindowResultScreenHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}

// The screen areas' hosts over the main window.
#include "core/mainwindow/mainwindowscreenhosts.h"

#include "core/mainwindow/mojuwizard.h"
#include "widgets/inputbox.h"
#include "vision/cammeralgorithm.h"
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

CammerData *MainWindowEditorHost::Camera(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? w_.cammerWidgets[camera] : nullptr;
}

CammerAlgorithm *MainWindowEditorHost::Engine(int camera) const
{
    CammerWidget *view = camera >= 0 && camera < MaxCameras ? w_.cammerWidgets[camera] : nullptr;
    return view ? view->engine.get() : nullptr;
}

bool MainWindowEditorHost::LastVerdictNg() const
{
    return w_.lastVerdictNg;
}

int MainWindowEditorHost::PictureState(int camera, int position) const
{
    return w_.PictureState(camera, position);
}

void MainWindowEditorHost::SetPictureState(int camera, int position, int state)
{
    w_.SetPictureState(camera, position, state);
}

void MainWindowEditorHost::ResetRun()
{
    w_.ResetRun();
}

void MainWindowEditorHost::SetCameraMask(int kind, int mask)
{
    if (kind == 0 || kind == 1)
        w_.pendingCameraMask[kind] = mask;
}

void MainWindowEditorHost::RunAlgorithm(int camera, int position)
{
    w_.RunAlgorithm(camera, position);
}

void MainWindowEditorHost::CheckNG(bool clearNg)
{
    w_.CheckNG(clearNg);
}

void MainWindowEditorHost::SetOutput(int index, bool on)
{
    if (w_.controlPort)
        w_.controlPort->SetOutput(index, on);
}

void MainWindowEditorHost::PublishOutputs()
{
    if (w_.controlPort)
        w_.controlPort->PublishOutputs();
}

bool MainWindowEditorHost::AskPassword()
{
    inputbox box(1, nullptr);
    return box.exec() == QDialog::Accepted && w_.accessLevel != 0;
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

// The editor's host over the running plant and the window's editor screens.
#include "plant/planteditorhost.h"

#include "core/params/parametermanager.h"
#include "devices/io/controlport.h"
#include "plant/cycle/detectionrules.h"
#include "plant/cycle/machinecycle.h"
#include "plant/editorscreens.h"
#include "plant/operatorlog.h"
#include "plant/plant.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/view/camerastation.h"

// ---- From the running plant ----

void PlantEditorHost::InsertRecord(const QString &text)
{
    plant_.InsertRecord(text);
}

bool PlantEditorHost::StageRecords(QSqlQuery query, const QStringList &lines)
{
    OperatorLog *log = plant_.operatorLog();
    return log ? log->Stage(query, lines) : false;
}

void PlantEditorHost::WriteStagedRecords()
{
    if (OperatorLog *log = plant_.operatorLog())
        log->WriteStaged(ParameterManager::instance()->ParamQuery());
}

void PlantEditorHost::AreasTaught()
{
    plant_.AreasTaught();
}

void PlantEditorHost::ReturnToNormalView()
{
    plant_.LeaveEditor();
}

void PlantEditorHost::SendParamToCameras()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CameraStation *station = plant_.Station(c))
            station->SendParamToCamera();
    }
}

int PlantEditorHost::CyclePosition() const
{
    return plant_.State().currentPosition;
}

int PlantEditorHost::ViewMode() const
{
    return plant_.State().viewMode;
}

void PlantEditorHost::AlarmOutputOff()
{
    if (!plant_.controlPort)
        return;
    plant_.controlPort->SetOutput(CycleState::OutputAlarm, false);
    plant_.controlPort->PublishOutputs();
}

CammerData *PlantEditorHost::Camera(int camera) const
{
    return plant_.Station(camera);
}

CammerAlgorithm *PlantEditorHost::Engine(int camera) const
{
    CameraStation *station = plant_.Station(camera);
    return station ? station->engine.get() : nullptr;
}

bool PlantEditorHost::LastVerdictNg() const
{
    return plant_.State().lastVerdictNg;
}

int PlantEditorHost::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return plant_.State().pictureState[camera][position];
}

void PlantEditorHost::SetPictureState(int camera, int position, int state)
{
    plant_.SetPictureState(camera, position, state);
}

void PlantEditorHost::ResetRun()
{
    plant_.cycle()->ResetRun();
}

void PlantEditorHost::SetCameraMask(int kind, int mask)
{
    plant_.SetCameraMask(kind, mask);
}

void PlantEditorHost::RunAlgorithm(int camera, int position)
{
    plant_.cycle()->RunAlgorithm(camera, position);
}

void PlantEditorHost::CheckNG(bool clearNg)
{
    plant_.cycle()->CheckNG(clearNg);
}

void PlantEditorHost::SetOutput(int index, bool on)
{
    if (plant_.controlPort)
        plant_.controlPort->SetOutput(index, on);
}

void PlantEditorHost::PublishOutputs()
{
    if (plant_.controlPort)
        plant_.controlPort->PublishOutputs();
}

void PlantEditorHost::ReCheckMould(bool liveSource)
{
    plant_.ReCheckMould(liveSource);
}

bool PlantEditorHost::SkipMould(const MouldReCheck::Ui &ui, const std::function<void()> &beforeAccepted,
                                bool liveSource)
{
    return plant_.SkipMould(ui, beforeAccepted, liveSource);
}

// ---- From the screens ----

void PlantEditorHost::EndDrawing()
{
    screens_.EndDrawing();
}

void PlantEditorHost::ShowViewMode()
{
    screens_.ShowViewMode(plant_.State().viewMode);
}

void PlantEditorHost::HideCharKeypad()
{
    screens_.HideCharKeypad();
}

void PlantEditorHost::HidePicker()
{
    screens_.HidePicker();
}

void PlantEditorHost::SetEditPosition(int position)
{
    screens_.SetEditPosition(position);
}

int PlantEditorHost::EditPosition() const
{
    return screens_.EditPosition();
}

int PlantEditorHost::SelectedCamera() const
{
    return screens_.SelectedCamera();
}

void PlantEditorHost::SetSelectedCamera(int camera)
{
    screens_.SetSelectedCamera(camera);
}

void PlantEditorHost::ChangeCamera()
{
    screens_.ChangeCamera();
}

int PlantEditorHost::WindowHeight() const
{
    return screens_.WindowHeight();
}

int PlantEditorHost::CheckPermission()
{
    return screens_.CheckPermission();
}

void PlantEditorHost::ZoomToMin()
{
    screens_.ZoomToMin();
}

void PlantEditorHost::SetZoomSliderVisible(bool visible)
{
    screens_.SetZoomSliderVisible(visible);
}

bool PlantEditorHost::IsPanelVisible(int camera) const
{
    return screens_.IsPanelVisible(camera);
}

CammerWidget *PlantEditorHost::CameraView(int camera) const
{
    return screens_.CameraView(camera);
}

int PlantEditorHost::DrawMode() const
{
    return screens_.DrawMode();
}

void PlantEditorHost::SetDrawMode(int mode)
{
    screens_.SetDrawMode(mode);
}

bool PlantEditorHost::Freehand() const
{
    return screens_.Freehand();
}

void PlantEditorHost::SetFreehand(bool freehand)
{
    screens_.SetFreehand(freehand);
}

bool PlantEditorHost::CopyRequest() const
{
    return screens_.CopyRequest();
}

void PlantEditorHost::SetCopyRequest(bool request)
{
    screens_.SetCopyRequest(request);
}

void PlantEditorHost::SelectPickerDetect(int position)
{
    screens_.SelectPickerDetect(position);
}

void PlantEditorHost::Repaint()
{
    screens_.Repaint();
}

void PlantEditorHost::ShowAlarmHelp()
{
    screens_.ShowAlarmHelp();
}

bool PlantEditorHost::AskPassword()
{
    return screens_.AskPassword();
}

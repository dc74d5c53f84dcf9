// The editor's host over the running plant.
#include "plant/planteditorhost.h"

#include "core/params/parametermanager.h"
#include "devices/io/controlport.h"
#include "plant/cycle/detectionrules.h"
#include "plant/cycle/machinecycle.h"
#include "plant/operatorlog.h"
#include "plant/plant.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/view/camerastation.h"

// Forwards the editor's calls to the plant and reads the plant's state back, keeping nothing of
// its own but the plant reference. A call ends at the plant itself, its cycle, a camera's station,
// the control port or the operator log. The log, the stations and the port can be absent and are
// tested before use; the cycle is used untested, so it must exist before ResetRun, RunAlgorithm or
// CheckNG is called. Records go in two steps, StageRecords and then WriteStagedRecords.
void PlantEditorHost::InsertRecord(const QString &text)
{
    plant_.InsertRecord(text);
}

bool PlantEditorHost::StageRecords(QSqlQuery query, const QStringList &lines)
{
    // With no log the answer is false, which a caller cannot tell from a Stage that returned false
    // itself.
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
    // Stops at the smaller of the two counts; a camera without a station is passed over and the
    // rest still get their parameters.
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
    // Switches and publishes in one call, whereas SetOutput below leaves the publishing to its
    // caller.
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
    // The station keeps ownership of the engine. Null means either no station or a station without
    // an engine.
    return station ? station->engine.get() : nullptr;
}

bool PlantEditorHost::LastVerdictNg() const
{
    return plant_.State().lastVerdictNg;
}

int PlantEditorHost::PictureState(int camera, int position) const
{
    // The array is indexed directly, so both indexes are checked first; camera == MaxCameras
    // already gives 0.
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

void PlantEditorHost::ReCheckMould(MouldReCheck::Screens &screens, bool liveSource)
{
    plant_.ReCheckMould(screens, liveSource);
}

bool PlantEditorHost::SkipMould(MouldReCheck::Screens &screens, const MouldReCheck::Ui &ui,
                                const std::function<void()> &beforeAccepted, bool liveSource)
{
    return plant_.SkipMould(screens, ui, beforeAccepted, liveSource);
}

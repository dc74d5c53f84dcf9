// Editor host over the cycle fixture.
#include "cycleeditorhost.h"

#include "plant/cycle/cyclestate.h"
#include "plant/cycle/machinecycle.h"
#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "scriptedcamera.h"

// Keeps references to the state, the cycle and the caller's camera list, so all must outlive the
// host, and cameras added to the list later are seen. The selection starts at CameraCount, one
// past the last index, which stands for all cameras; it is read once, here.
CycleEditorHost::CycleEditorHost(CycleState &state, MachineCycle &cycle, ControlPort *port,
                                 const QList<ScriptedCamera *> &cameras)
    : selectedCamera(CameraCount), state_(state), cycle_(cycle), port_(port), cameras_(cameras)
{
}

int CycleEditorHost::CyclePosition() const
{
    return state_.currentPosition;
}

int CycleEditorHost::SelectedCamera() const
{
    return selectedCamera;
}

int CycleEditorHost::ViewMode() const
{
    return state_.viewMode;
}

CammerData *CycleEditorHost::Camera(int camera) const
{
    // QList::value gives null for an index outside the list, so an unknown camera yields nullptr.
    ScriptedCamera *scripted = cameras_.value(camera);
    return scripted ? &scripted->Data() : nullptr;
}

bool CycleEditorHost::LastVerdictNg() const
{
    return state_.lastVerdictNg;
}

int CycleEditorHost::PictureState(int camera, int position) const
{
    return state_.pictureState[camera][position];
}

void CycleEditorHost::SetPictureState(int camera, int position, int state)
{
    state_.pictureState[camera][position] = state;
}

void CycleEditorHost::ResetRun()
{
    cycle_.ResetRun();
}

void CycleEditorHost::SetCameraMask(int kind, int mask)
{
    // Other kinds are ignored; the mask is only left in the state as pending.
    if (kind == 0 || kind == 1)
        state_.pendingCameraMask[kind] = mask;
}

void CycleEditorHost::RunAlgorithm(int camera, int position)
{
    cycle_.RunAlgorithm(camera, position);
}

void CycleEditorHost::CheckNG(bool clearNg)
{
    cycle_.CheckNG(clearNg);
}

// The port is used only here and in PublishOutputs; a null one matters to no other method.
void CycleEditorHost::SetOutput(int index, bool on)
{
    port_->SetOutput(index, on);
}

void CycleEditorHost::PublishOutputs()
{
    port_->PublishOutputs();
}

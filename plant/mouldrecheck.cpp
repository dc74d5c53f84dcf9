// Re-check and skip of the mould shown in the NG review.
#include "plant/mouldrecheck.h"

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "plant/cycle/cyclestate.h"
#include "plant/editorhost.h"
#include "vision/record/cammerdata.h"

// Re-detects or passes over the mould at the host's cycle position. Run switches on the outputs
// that hold the machine, clears the held pictures, runs the algorithm on the enabled cameras and
// leaves the release to CheckNG. Skip questions the operator first; then it either clears the
// results of all cameras and asks for a verdict, or marks one camera and ends in Run, which leaves
// that camera out. Kind selects the hold output and the camera mask: position 3 gives 3 & 1 = 1 in
// IO mode 1 but stays 3 in IO mode 0.
int MouldReCheck::Kind(int position, int ioMode)
{
    return ioMode == 1 || ioMode == 2 ? (position & 1) : position;
}

// At most one output is held. A kind other than 0 and 1, such as position 3 in IO mode 0, gets 0
// and holds nothing.
int MouldReCheck::HoldingOutputs(int kind, const SysParam &param)
{
    if (kind == 1)
        return param.slot[Slot::AlarmCutsClose] == 0 ? 1 << CycleState::OutputClose : 0;
    if (kind == 0 && param.slot[Slot::ProductNoEjector] == 0 && param.slot[Slot::ProductNgEjectorPulse] == 0 &&
        param.slot[Slot::AlarmCutsEjector] == 0)
        return 1 << CycleState::OutputEjector;
    return 0;
}

// `start` is tried first and must not be negative, or the remainder would be a negative index.
// With four cameras and start 2 the order is 2, 3, 0, 1.
int MouldReCheck::NextNgCamera(const EditorHost &host, int start)
{
    for (int i = 0; i < CameraCount; ++i) {
        const int c = (start + i) % CameraCount;
        const CammerData *data = host.Camera(c);
        if (data && !data->overallOk)
            return c;
    }
    return start;
}

void MouldReCheck::Run(EditorHost &host, Screens &screens, const SysParam &param, bool liveSource)
{
    const int c0 = screens.SelectedCamera();
    const int p = host.CyclePosition();
    // Checked before anything is reset or switched; p indexes the skip flags and the enable slots
    // below.
    if (p < 0 || p >= MaxPositions)
        return;
    host.ResetRun();
    const int kind = Kind(p, param.slot[Slot::IoMode]);
    // Output 0 on blocks the mould close and output 1 the ejector: the machine is held until the verdict
    // of the re-detection, which releases it only when the mould passes.
    const int holding = HoldingOutputs(kind, param);
    for (int n : {CycleState::OutputClose, CycleState::OutputEjector}) {
        if (holding & (1 << n))
            host.SetOutput(n, true);
    }
    host.PublishOutputs();
    host.SetCameraMask(kind, 0);
    int mask = 0;
    QVector<int> cameras;
    // The mask and the picture states are completed for all cameras before the first detection
    // runs. Cameras 0 and 2 give mask 5.
    for (int c = 0; c < CameraCount; ++c) {
        const CammerData *data = host.Camera(c);
        if (!data || data->skipFlags[p] != 0 || param.slot[Slot::PositionEnabled0 + p] == 0)
            continue;
        mask |= 1 << c;
        cameras.append(c);
        if (host.PictureState(c, p) == CycleState::PictureNgHeld)
            host.SetPictureState(c, p, CycleState::PictureClearedRecheck);
    }
    host.SetCameraMask(kind, mask);
    for (int c : cameras)
        host.RunAlgorithm(c, p);
    host.CheckNG(true);
    // The results are fresh only after CheckNG. With all cameras shown, c0 equals CameraCount and
    // the grid is left alone.
    if (host.ViewMode() == CycleState::ViewNg && liveSource && c0 >= 0 && c0 < CameraCount)
    {
        screens.SetSelectedCamera(NextNgCamera(host, c0));
        screens.ChangeCamera();
    }
}

bool MouldReCheck::Skip(EditorHost &host, Screens &screens, const SysParam &param, const Ui &ui,
                        const std::function<void()> &beforeAccepted, bool liveSource)
{
    const bool protectedByPassword =
        param.slot[Slot::SkipMouldNeedsPassword] != 0 && param.slot[Slot::PasswordOn] == 0;
    // Only one of the two checks is asked: the password box when the skip is protected, the access
    // level otherwise.
    if (protectedByPassword ? !ui.password() : screens.CheckPermission() == 0)
        return false;
    if (param.slot[Slot::AlarmClearNeedsDoor] != 0 && StatusFlags[StatusFlag::SafetyDoorOpened] == 0) {
        ui.warn(TextRow(195));
        return false;
    }
    const int p = host.CyclePosition();
    if (p < 0 || p >= MaxPositions)
        return false;
    const int camera = screens.SelectedCamera();
    if (camera >= CameraCount) {
        if (!ui.confirm(TextRow(102)))
            return false;
        if (beforeAccepted)
            beforeAccepted();
        host.ResetRun();
        for (int c = 0; c < CameraCount; ++c) {
            if (host.PictureState(c, p) == CycleState::PictureNgHeld)
                host.SetPictureState(c, p, CycleState::PictureClearedSkip);
            // The cleared results are no check of this mould: the views say it was passed over.
            if (CammerData *skipped = host.Camera(c))
                skipped->mouldSkipped = true;
        }
        // With the cycle's results cleared the mould passes; the verdict sets its outputs.
        host.CheckNG(true);
        host.InsertRecord(TextRow(103));
        return true;
    }
    // A negative selection ends like a camera without data: nothing is skipped.
    CammerData *data = camera >= 0 ? host.Camera(camera) : nullptr;
    if (!data)
        return false;
    if (data->overallOk && host.LastVerdictNg()) {
        ui.warn(TextRow(107));
        return false;
    }
    if (!ui.confirm(TextRow(105).arg(camera + 1)))
        return false;
    // Must be set before Run, which would otherwise detect on this camera again. Run also leaves
    // the pictures of skipped cameras alone, so the held one is cleared here.
    data->skipFlags[p] = 1;
    data->mouldSkipped = true;
    if (host.PictureState(camera, p) == CycleState::PictureNgHeld)
        host.SetPictureState(camera, p, CycleState::PictureClearedSkip);
    host.InsertRecord(TextRow(106).arg(camera + 1));
    if (beforeAccepted)
        beforeAccepted();
    Run(host, screens, param, liveSource);
    return true;
}

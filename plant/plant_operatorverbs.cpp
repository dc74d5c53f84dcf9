// The plant's verbs for what the operator does on the screens: detection start and stop, re-sampling,
// the manual capture, the IO states shown and the counters' file.
#include "plant/plant.h"

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/io/controlport.h"
#include "plant/cycle/cycleverdict.h"
#include "plant/cycle/detectionrules.h"
#include "plant/cycle/machinecycle.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/operatoralerts.h"
#include "vision/view/camerastation.h"
#include "vision/view/templatecapture.h"

// Needs OpenModbus to have run, as registerMap_ is used without a null check here and in
// StopDetectByOperator.
void Plant::StartDetectByOperator(const QString &logLine)
{
    registerMap_->SetRunning(true);
    StartDetectHoldingClose();
    InsertRecord(logLine);
    for (const auto &led : DetectionRules::StartStopLeds(true))
        SetLed(led.first, led.second);
}

void Plant::StopDetectByOperator(const QString &logLine)
{
    registerMap_->SetRunning(false);
    StopDetect();
    InsertRecord(logLine);
    for (const auto &led : DetectionRules::StartStopLeds(false))
        SetLed(led.first, led.second);
}

// Restarts sampling on every camera: old verdicts are reset to OK, a stopped detection is started,
// and each enabled position is marked as pending. An empty dropTemplates is allowed and simply
// skipped.
void Plant::StartReSampling(const std::function<void()> &dropTemplates)
{
    ShowNormalView();
    for (int c = 0; c < CameraCount; ++c) {
        CameraStation *station = Station(c);
        if (!station)
            continue;
        station->overallOk = true;
        for (bool &ok : station->roiOk)
            ok = true;
    }
    // Only a standstill needs this start; if detection is already running or training, the outputs
    // and the red LED are left as they are.
    if (state_.detectionState == CycleState::DetectStopped) {
        StartDetect();
        if (DetectionRules::StartHoldsClose(*SysParamLive))
            controlPort->SetOutput(CycleState::OutputClose, true);
        controlPort->PublishOutputs();
        SetLed(Led::StopRed, Led::Dark);
    }
    SetDetectionState(CycleState::DetectTraining);
    if (dropTemplates)
        dropTemplates();
    for (int c = 0; c < CameraCount; ++c) {
        CameraStation *station = Station(c);
        if (!station)
            continue;
        // Both limits apply: with DetectCount 2 and a station of 4 positions only 0 and 1 are
        // reset. A position whose enable slot is 0 gets no pending training, yet its ignore mask
        // is still cleared.
        for (int p = 0; p < DetectCount && p < station->positions; ++p) {
            station->trainingPending[p] = SysParamLive->slot[Slot::PositionEnabled0 + p] != 0;
            station->ignoreMask[p].setTo(0);
            // The mask in memory is already zeroed here, so a failed save only warns and the loop
            // goes on.
            if (!TemplateCapture::SaveIgnoreMask(*station, p))
                alerts_.WarnModal(TemplateCapture::IgnoreMaskFailure(c, p));
        }
    }
    InsertRecord(TextRow(139));
}

void Plant::SaveCounters()
{
    cycle_->verdict().CountWrite();
}

void Plant::ManualCapture(int position)
{
    cycle_->SlotManualTrig(position);
}

// False also stands for a port that does not exist yet, so it does not prove that the line is low.
bool Plant::PortIO(bool output, int index) const
{
    return controlPort ? controlPort->GetIO(output, index) : false;
}

// ---- What the screens change ----

void Plant::ShowNormalView()
{
    state_.viewMode = CycleState::ViewNormal;
}

void Plant::ShowEditingView()
{
    state_.viewMode = CycleState::ViewEdit;
}

void Plant::HoldForAreaCheck()
{
    state_.editorHold = true;
}

// Ends the training only if HoldForAreaCheck was called before; otherwise just the view changes.
// The flag is cleared first, so a second call does not end the training again.
void Plant::LeaveEditor()
{
    ShowNormalView();
    if (!state_.editorHold)
        return;
    state_.editorHold = false;
    EndTraining();
}

void Plant::EndTraining()
{
    const DetectionRules::BackTrainOutputs outputs = DetectionRules::BackTrainOutputsFor(*SysParamLive);
    // Without a change the outputs stay untouched. The ejector is only ever switched on here, and
    // one publish follows both settings.
    if (outputs.change) {
        controlPort->SetOutput(CycleState::OutputClose, false);
        if (outputs.ejectorOn)
            controlPort->SetOutput(CycleState::OutputEjector, true);
        controlPort->PublishOutputs();
    }
    SetDetectionState(CycleState::DetectRunning);
    cycle_->CheckNG(true);
    state_.displayState = CycleState::DisplayResult;
    state_.retrainAll = true;
}

// Indices out of range are ignored silently, which protects the fixed-size array.
void Plant::SetPictureState(int camera, int position, int state)
{
    if (camera >= 0 && camera < MaxCameras && position >= 0 && position < MaxPositions)
        state_.pictureState[camera][position] = state;
}

void Plant::ClearPictureStates()
{
    for (auto &camera : state_.pictureState)
        for (int &picture : camera)
            picture = CycleState::PictureNone;
}

// The new mask replaces the pending one of that kind; bits are not merged.
void Plant::SetCameraMask(int kind, int mask)
{
    if (kind == 0 || kind == 1)
        state_.pendingCameraMask[kind] = mask;
}

void Plant::SetMouldSide(int side)
{
    state_.side = side;
}

void Plant::SetSaveAllFrames(bool on)
{
    state_.saveAllFrames = on;
}

// Clears the counts held in state_; SaveCounters and WriteCounts are separate calls.
void Plant::ClearCounters()
{
    state_.counters.Clear();
}

// The cycle's timer slots: input debounce, input time-out, manual trigger, the delay countdown and the dispatch.
#include "plant/cycle/machinecycle.h"

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cycleeditorscreens.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/operatoralerts.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "vision/record/cammerdata.h"

namespace {
constexpr float TickSeconds = 0.1f;
constexpr float DelayOverSeconds = 0.11f;
}  // namespace

void MachineCycle::TimerCheckInput(int input)
{
    if (input < 0 || input >= CycleState::TriggerInputs)
        return;
    host_.StopTimer(CycleTimer::Debounce0 + input);
    s.inputLatch[input] = host_.Port()->GetIO(false, input);
}

void MachineCycle::InCheck()
{
    ControlPort *port = host_.Port();
    port->SetOutput(CycleState::OutputClose, true);
    port->PublishOutputs();
    host_.StopTimer(CycleTimer::InputTimeout);
    host_.InsertRecord(TextRow(TextNoInput));
    alerts_.ShowWarning(TextRow(TextNoInput));
    s.inputTimeoutBoxFlag = true;
}

void MachineCycle::SlotManualTrig(int position)
{
    if (editor_.SettingsWizardShown() || editor_.EditorColumnShown())
        return;
    if (position < 0 || position >= DetectCount)
        return;
    if (position == 0 && Live(Slot::ProductDetection) == 0) {
        alerts_.WarnModal(TextRow(TextProductDetectionOff));
        return;
    }
    s.queuedPosition = position;
    ClearAlarmShown();
    for (int c = 0; c < CameraCount; ++c) {
        if (host_.Camera(c)->Simulated()) {
            host_.Camera(c)->LoadSimulatedFrame();
        } else {
            // A frame waiting in the camera came before the press: it is taken now, so only a later one
            // counts as the capture's.
            GrabCamera(c);
        }
        s.manualFrames[c] = s.frameCounters[c];
        s.manualRefused[c] = host_.Camera(c)->RefusedFrames();
    }
}

void MachineCycle::TimerUp(int k)
{
    if (k < 0 || k >= MaxPositions)
        return;
    ControlPort *port = host_.Port();

    // 1. Pre-cut: the close is blocked that many tenths of a second before the cavity check ends.
    const int preCut = Live(Slot::ClosePreCut);
    if (k == 1 && preCut >= 1 && preCut <= 99 && s.remainingDelay[1] * 10 <= preCut + 0.01f &&
        Live(Slot::OkNgPulses) == 0) {
        port->SetOutput(CycleState::OutputClose, true);
        port->PublishOutputs();
    }

    // 2. The position this delay belongs to, by IO mode and mould side.
    const int position = PositionOfDelay(k, Live(Slot::IoMode), s.side);
    s.currentPosition = position;

    // 3. Countdown.
    if (s.remainingDelay[k] > DelayOverSeconds) {
        s.remainingDelay[k] -= TickSeconds;
        for (int c = 0; c < CameraCount; ++c)
            host_.Camera(c)->RepaintCountdown();
        return;
    }

    // 4. The delay is over. A camera that streams is judged on a frame newer than the trigger only: the
    // run-down waits a few frame periods for one, on the delay timer's ticks, never in a sleep.
    if (!FreshPicturesReady(k, position))
        return;
    // The manual capture or the safety door whose evaluation waited for its pictures.
    const bool manual = s.freshWaitManual[k];
    const bool safetyDoorBefore = s.safetyDoorRun;
    if (s.freshWaitSafetyDoor[k])
        s.safetyDoorRun = true;
    s.freshWaitManual[k] = s.freshWaitSafetyDoor[k] = false;

    // Evaluate every camera, decide, report.
    host_.StopTimer(CycleTimer::Delay0 + k);
    QList<int> cameras;
    for (int c = 0; c < CameraCount; ++c)
        cameras.append(c);
    RunAlgorithms(cameras, position);
    bool allOk = true;
    for (int c = 0; c < CameraCount; ++c)
        allOk = allOk && host_.Camera(c)->Data().overallOk;
    verdict_.CheckNG(false);
    RefreshReports();
    s.displayState = CycleState::DisplayResult;

    // 5. Automatic template update from a good cavity check: the frames of the position evaluated.
    if (s.viewMode != CycleState::ViewNg && allOk && k == 1 && !s.reDetectPending &&
        Live(Slot::TemplateAutoUpdate) != 0) {
        s.retrainPosition = position;
        for (int c = 0; c < CameraCount; ++c)
            host_.Camera(c)->SaveReTrainImage(position);
    }
    s.safetyDoorRun = safetyDoorBefore;
    if (manual)
        ManualCaptureNg(k);
}

void MachineCycle::OnTimer(int timer)
{
    if (timer == CycleTimer::Run)
        this->Run();
    else if (timer >= CycleTimer::Debounce0 && timer < CycleTimer::Debounce0 + 8)
        TimerCheckInput(timer - CycleTimer::Debounce0);
    else if (timer >= CycleTimer::Delay0 && timer < CycleTimer::Delay0 + 8)
        TimerUp(timer - CycleTimer::Delay0);
    else if (timer == CycleTimer::InputTimeout)
        InCheck();
    else if (timer == CycleTimer::ResultShow)
        TimerShow();
    else if (timer == CycleTimer::NgOut)
        verdict_.OutTimerOutNG();
    else if (timer == CycleTimer::NotAllowClose)
        verdict_.OutTimerNotAllowClose();
    else if (timer == CycleTimer::NotAllowEjector)
        verdict_.OutTimerNotAllowThimble();
    else if (timer == CycleTimer::Output4First || timer == CycleTimer::Output4Second)
        verdict_.Output4Timer(timer);
    else if (timer == CycleTimer::AlarmReset)
        verdict_.AlarmReset();
}

// The cycle step: one pass over the inputs, the cycle start of a position and the cavity re-arm.
#include "plant/cycle/machinecycle.h"

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/cyclescreens.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/cycle/timerinterval.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "vision/record/cammerdata.h"

namespace {
constexpr int AnyOfPair = 255;  // trigger value standing for either input of a side pair
}  // namespace

MachineCycle::MachineCycle(CycleState &state, CycleHost &host, CycleScreens &screens, OperatorAlerts &alerts,
                           CycleEditorScreens &editor)
    : s(state), host_(host), screens_(screens), alerts_(alerts), editor_(editor),
      verdict_(state, host, screens, alerts, editor)
{
}

int MachineCycle::Live(int slot) const { return SysParamLive->slot[slot]; }

bool MachineCycle::IoModeTwoSided() const
{
    const int mode = Live(Slot::IoMode);
    return mode == 1 || mode == 2;
}

bool MachineCycle::Enabled(int position) const
{
    return position >= 0 && position < MaxPositions && Live(Slot::PositionEnabled0 + position) != 0;
}

int MachineCycle::PositionOfDelay(int k, int ioMode, int side)
{
    if (ioMode != 1 && ioMode != 2)
        return k;
    const int position = k < 2 ? k : k - 2;
    return side == 0 ? position + 2 : position;
}

void MachineCycle::ClearAlarmShown()
{
    for (int c = 0; c < CameraCount; ++c) {
        for (bool &shown : host_.Camera(c)->Data().alarmShown)
            shown = false;
    }
}

void MachineCycle::Tail()
{
    if (s.countWritePending)
        verdict_.CountWrite();
    host_.Port()->PublishOutputs();
    host_.StartTimer(CycleTimer::Run, RunPeriodMs);
    host_.Port()->KeepAlive();
}

void MachineCycle::TakeCycleTime()
{
    const qint64 t = host_.NowMs() / 100;
    s.lastCycleTime = t - s.cycleStartTime;
    s.cycleStartTime = t;
}

void MachineCycle::Run()
{
    ControlPort *port = host_.Port();

    // 1. The one-shot white balance some 5 s after start-up and after each camera loss.
    if (++s.runCounter == WhiteBalanceRun) {
        for (int c = 0; c < CameraCount; ++c)
            host_.Camera(c)->WhiteBalanceOnce();
    }

    // 2. Busy while a delay runs.
    busy_ = false;
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k)
        busy_ = busy_ || host_.TimerActive(CycleTimer::Delay0 + k);
    if (busy_)
        s.softwareTrigger = -1;

    // 3. Input edges (every input is asked, so none is remembered across a busy time).
    const int debounce = Live(Slot::InputDebounce);
    for (int j = 0; j < CycleState::TriggerInputs; ++j) {
        if (!port->InputTriggered(j) || busy_)
            continue;
        host_.StopTimer(CycleTimer::Debounce0 + j);
        if (debounce == 0)
            s.inputLatch[j] = true;
        else
            host_.StartTimer(CycleTimer::Debounce0 + j, TimerInterval::FromSlot(Slot::InputDebounce, debounce, 100));
    }

    // 4. Frames.
    bool lost = false;
    for (int c = 0; c < CameraCount; ++c) {
        GrabCamera(c);
        lost = lost || !host_.Camera(c)->Alive();
    }

    // 5. A lost camera keeps the mould closed and the cycle slow until it is back.
    if (lost) {
        s.runCounter = 0;
        port->SetOutput(CycleState::OutputClose, true);
        port->PublishOutputs();
        alerts_.ShowWarning(TextRow(TextCameraLost));
        host_.StopTimer(CycleTimer::InputTimeout);
        host_.StartTimer(CycleTimer::Run, LostPeriodMs);
        s.cameraLossBoxFlag = false;
        port->KeepAlive();
        return;
    }
    // 6. The cameras answer again: the camera-loss warning is hidden once.
    if (!s.cameraLossBoxFlag) {
        s.cameraLossBoxFlag = true;
        alerts_.HideWarning();
    }

    // 7. NG view: the machine stands on an alarm until a re-check clears it.
    if (s.viewMode == CycleState::ViewNg) {
        const bool semi = Live(Slot::SemiAuto) != 0;
        if (s.inputLatch[1] || s.softwareTrigger == 1 ||
            (s.currentPosition >= 1 && semi && (s.inputLatch[2] || s.softwareTrigger == 2))) {
            s.inputLatch[0] = s.inputLatch[1] = false;
            s.softwareTrigger = -1;
            ClearAlarmShown();
            if (Live(Slot::IoMode) == 2) {
                const bool in0 = port->GetIO(false, 0);
                const bool in3 = port->GetIO(false, 3);
                if (in0 && !in3)
                    s.side = 1;
                else if (!in0 && in3)
                    s.side = 0;
            }
            screens_.ReCheckShown();
        }
        host_.StopTimer(CycleTimer::InputTimeout);
        Tail();
        return;
    }

    // 8. Re-detection after an NG while re-detects are left.
    if (s.reDetectPending) {
        const int i = s.currentPosition & 1;
        if (s.reDetectsLeft[i] > 0) {
            --s.reDetectsLeft[i];
            ReCheck();
        }
        host_.StopTimer(CycleTimer::InputTimeout);
        Tail();
        return;
    }

    // 9. The safety door evaluates the cavity position at once.
    if (Live(Slot::SafetyDoorTriggers) != 0 && s.detectionState != CycleState::DetectStopped &&
        (s.inputLatch[1] || s.softwareTrigger == 1)) {
        s.softwareTrigger = -1;
        for (int c = 0; c < CameraCount; ++c) {
            CammerData &d = host_.Camera(c)->Data();
            d.alarmShown[1] = false;
            s.pictureState[c][1] = CycleState::PictureEvaluated;
            if (IoModeTwoSided()) {
                d.alarmShown[3] = false;
                s.pictureState[c][3] = CycleState::PictureEvaluated;
            }
        }
        ArmFresh(PositionOfDelay(1, Live(Slot::IoMode), s.side), s.frameCounters);
        ClearFreshWait(1);
        s.safetyDoorRun = true;
        TimerUp(1);
        s.safetyDoorRun = false;
        // Still waiting for a fresh picture: the run-down evaluates it as the safety door's.
        if (s.freshWaitSince[1] >= 0)
            s.freshWaitSafetyDoor[1] = true;
    }

    // 10. Stopped: in IO mode 1 the inputs choose the side.
    if (s.detectionState == CycleState::DetectStopped) {
        if (Live(Slot::IoMode) == 1) {
            if (s.inputLatch[2] && Live(Slot::IoSubMode) != 1)
                s.side = 1;
            if (s.inputLatch[3] && Live(Slot::IoSubMode) != 0)
                s.side = 0;
        }
        host_.StopTimer(CycleTimer::InputTimeout);
        Tail();
        return;
    }

    // 11.1 Continuous mode: a cycle start on every step while no delay runs.
    if (Live(Slot::ContinuousAcquisition) != 0 && !busy_ && s.viewMode != CycleState::ViewNg)
        s.softwareTrigger = 0;

    // 11.2 The manual capture. While the delay of that position runs it stays queued and runs on the
    // first step after the delay, so an operator's capture is never dropped.
    const int q = s.queuedPosition;
    if (q != DetectCount && q >= 0 && q < MaxPositions && !host_.TimerActive(CycleTimer::Delay0 + q)) {
        s.queuedPosition = DetectCount;
        const bool enabled = Enabled(q) || (IoModeTwoSided() && Enabled(q + 2));
        if (enabled) {
            host_.CheckNewDay();
            // Not counted by the counters, nor in the statistics.
            host_.StartCycleResult(host_.Now(), false);
            TakeCycleTime();
            s.doNotCount = true;
            if (q == 0) {
                for (bool &flag : s.outputNg)
                    flag = false;
            }
            s.reDetectsLeft[0] = s.reDetectsLeft[1] = 0;
            // The picture belongs to the position that is evaluated (on side 0 of IO modes 1 and 2
            // that is q + 2), or it would never be stored.
            const int evaluated = PositionOfDelay(q, Live(Slot::IoMode), s.side);
            for (int c = 0; c < CameraCount; ++c)
                s.pictureState[c][evaluated] = CycleState::PictureEvaluated;
            // The capture's pictures are those that came after the press.
            ArmFresh(evaluated, s.manualFrames, s.manualRefused);
            ClearFreshWait(q);
            TimerUp(q);
            if (s.freshWaitSince[q] >= 0) {
                // Waiting for a fresh picture: the run-down finishes the capture.
                s.freshWaitManual[q] = true;
            } else if (ManualCaptureNg(q)) {
                Tail();
                return;
            }
        }
    } else if (q != DetectCount && (q < 0 || q >= MaxPositions)) {
        s.queuedPosition = DetectCount;
    }

    // 11.3 External trigger: the bits of new frames are collected (step 4); no cycle starts from them.

    // 11.4 Spare output 4 after inputs 3 and 4.
    if (s.inputLatch[3] && Live(Slot::ProductDetection) != 0) {
        if (Live(Slot::SpareOutput3Delay1) == 0) {
            port->SetOutput(CycleState::OutputSpare4, true);
            port->PublishOutputs();
        } else {
            host_.StartTimer(CycleTimer::Output4First,
                             TimerInterval::FromSlot(Slot::SpareOutput3Delay1, Live(Slot::SpareOutput3Delay1), 100));
        }
    }
    if (s.inputLatch[4]) {
        if (Live(Slot::SpareOutput3Delay2) == 0) {
            port->SetOutput(CycleState::OutputSpare4, true);
            port->PublishOutputs();
        } else {
            host_.StartTimer(CycleTimer::Output4Second,
                             TimerInterval::FromSlot(Slot::SpareOutput3Delay2, Live(Slot::SpareOutput3Delay2), 100));
        }
    }

    // 11.5 Input events.
    if (!busy_)
        InputEvents();

    // 12. The counters written when due, the outputs published, the next tick planned.
    Tail();
}

bool MachineCycle::ManualCaptureNg(int q)
{
    if (s.viewMode != CycleState::ViewNg)
        return false;
    ControlPort *port = host_.Port();
    if (Live(Slot::OkNgPulses) == 0)
        port->SetOutput(CycleState::OutputClose, true);
    if (q == 0 && Live(Slot::ProductNoEjector) == 0 && Live(Slot::ProductNgEjectorPulse) == 0)
        port->SetOutput(CycleState::OutputEjector, true);
    port->PublishOutputs();
    return true;
}

void MachineCycle::InputEvents()
{
    for (int p = 0; p < CycleState::TriggerInputs; ++p) {
        if (!s.inputLatch[p] && s.softwareTrigger != p)
            continue;
        s.inputLatch[p] = false;
        s.softwareTrigger = -1;

        const int mode = Live(Slot::IoMode);
        const int sub = Live(Slot::IoSubMode);
        bool start;
        if (mode == 2)
            start = (p == 0 && sub != 1) || (p == 3 && sub != 0);
        else
            start = p == 0 || (p == 2 && Live(Slot::SignalSeparation) != 0);
        if (start)
            CycleStart(p);
        if (s.pendingCameraMask[1] != 0)
            CavityReArm(p);
        if (s.pendingCameraMask[1] != 0 && !PositionStarts(p))
            return;
    }
}

void MachineCycle::CycleStart(int p)
{
    ControlPort *port = host_.Port();
    host_.CheckNewDay();
    // A cycle checked while result statistics are off does not join the statistics when they are on.
    host_.StartCycleResult(host_.Now(), Live(Slot::StatisticsScreenOn) != 0);
    TakeCycleTime();
    const int timeout = Live(Slot::InputTimeoutSeconds);
    if (!s.inputTimeoutBoxFlag) {
        if (timeout > 0)
            host_.StartTimer(CycleTimer::InputTimeout, TimerInterval::FromSlot(Slot::InputTimeoutSeconds, timeout, 1000));
    } else {
        s.inputTimeoutBoxFlag = false;
        alerts_.HideWarning();
    }
    s.pendingCameraMask[0] = s.pendingCameraMask[1] = 0;
    StatusFlags[StatusFlag::SafetyDoorOpened] = 0;
    for (bool &flag : s.outputNg)
        flag = false;
    s.reDetectsLeft[0] = 0;
    s.reDetectsLeft[1] = Live(Slot::OkNgPulses) != 0 ? 0 : Live(Slot::ReDetectCount);
    // A new mould: nothing of it is counted or marked yet, and a position forced for the mould whose NG
    // view was left (and taken otherwise, say by the safety door) no longer applies.
    s.mouldCounted = false;
    s.mouldCountedNg = false;
    s.forcedPosition = -1;
    for (bool &marked : s.cameraNgInCycle)
        marked = false;
    for (int c = 0; c < CameraCount; ++c) {
        CammerData &d = host_.Camera(c)->Data();
        for (int l = 0; l < DetectCount && l < MaxPositions; ++l) {
            if (Enabled(l))
                s.pendingCameraMask[l & 1] |= 1 << c;
            d.alarmShown[l] = false;
            s.pictureState[c][l] = CycleState::PictureEvaluated;
        }
    }

    if (Live(Slot::OkNgPulses) == 0) {
        bool closeCut = true;
        bool ejectCut = true;
        if (Live(Slot::IoMode) == 0 && Live(Slot::SignalSeparation) == 1) {
            if (p == 0)
                closeCut = false;
            else if (p == 2)
                ejectCut = false;
        }
        if (Live(Slot::ClosePreCut) == 0 && Live(Slot::AlarmCutsClose) == 0 && closeCut)
            port->SetOutput(CycleState::OutputClose, true);
        if (s.pendingCameraMask[0] != 0) {
            if (Live(Slot::ProductNgEjectorPulse) != 0 || Live(Slot::AlarmCutsEjector) != 0) {
                for (int o = 0; o < ControlPort::OutputCount; ++o) {
                    if (o != CycleState::OutputAlarm)
                        port->SetOutput(o, false);
                }
            } else if (Live(Slot::ProductNoEjector) == 0 && ejectCut) {
                port->SetOutput(CycleState::OutputEjector, true);
            }
        }
        port->PublishOutputs();
    }
    if (Live(Slot::IoMode) == 2)
        s.side = p == 0 ? 1 : 0;
}

void MachineCycle::CavityReArm(int p)
{
    const int mode = Live(Slot::IoMode);
    const int sub = Live(Slot::IoSubMode);
    bool reArm;
    if (mode == 1)
        reArm = (p == 2 && sub != 1) || (p == 3 && sub != 0);
    else
        reArm = p == 2 && ((mode == 0 && Live(Slot::SemiAuto) != 0) || mode == 2);
    if (!reArm)
        return;
    s.pendingCameraMask[1] = 0;
    ClearAlarmShown();
    const bool cavity = Live(Slot::PositionEnabled0 + 1) != 0 ||
                        (IoModeTwoSided() && Live(Slot::PositionEnabled0 + 3) != 0);
    for (int c = 0; c < CameraCount; ++c) {
        if (cavity)
            s.pendingCameraMask[1] |= 1 << c;
    }
    if (Live(Slot::OkNgPulses) == 0) {
        if (Live(Slot::ClosePreCut) == 0)
            host_.Port()->SetOutput(CycleState::OutputClose, true);
        host_.Port()->PublishOutputs();
    }
}

bool MachineCycle::PositionStarts(int p)
{
    const int mode = Live(Slot::IoMode);
    const bool twoSided = IoModeTwoSided();
    const int n = twoSided ? 2 : DetectCount;
    for (int k = 0; k < n && k < MaxPositions; ++k) {
        const int position = (twoSided && s.side == 0) ? k + 2 : k;
        if (!Enabled(position) || host_.TimerActive(CycleTimer::Delay0 + k))
            continue;
        const int trigger = Live(Slot::TriggerInput0 + k);
        bool match = trigger == p;
        if (mode == 1)
            match = match || (trigger == AnyOfPair && (p == 2 || p == 3));
        else if (mode == 2)
            match = match || (trigger == AnyOfPair && (p == 0 || p == 3));
        else if (k == s.forcedPosition) {
            s.forcedPosition = -1;
            s.accumulatedDelay = 0;
            match = true;
        }
        if (!match)
            continue;
        ArmFresh(position, s.frameCounters);
        ClearFreshWait(k);
        // Tenths of a second, added in 64 bits and kept within an hour.
        const qint64 delay = Live(Slot::TriggerDelay0 + k);
        const bool own = k == 0 || twoSided || Live(Slot::SemiAuto) != 0 || Live(Slot::ProductDetection) == 0;
        s.accumulatedDelay =
            int(TimerInterval::ClampUnits(Slot::TriggerDelay0 + k, own ? delay : s.accumulatedDelay + delay, 100));
        if (s.accumulatedDelay == 0) {
            s.remainingDelay[k] = 0;
            TimerUp(k);
            if (s.detectionState == CycleState::DetectStopped)
                return false;
        } else {
            s.remainingDelay[k] = s.accumulatedDelay / 10.0f;
            host_.StartTimer(CycleTimer::Delay0 + k, DelayTickMs);
            s.displayState = CycleState::DisplayCounting;
        }
    }
    screens_.Repaint();
    return true;
}

// The cycle step, the debounce and time-out slots, the manual trigger and the position evaluation.
#include "core/cycle/machinecycle.h"

#include <QDir>
#include <QImage>
#include <QVector>
#include <QtDebug>

#include "core/cycle/cyclecamera.h"
#include "core/cycle/cyclehost.h"
#include "core/cycle/detectionrules.h"
#include "core/cycle/timerinterval.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "vision/record/cammerdata.h"
#include "vision/record/funccodes.h"

namespace {
constexpr int AnyOfPair = 255;  // trigger value standing for either input of a side pair
constexpr float TickSeconds = 0.1f;
constexpr float DelayOverSeconds = 0.11f;
const char *const ProductDetectionOff = "警告：成品检测没有启用！";
}  // namespace

MachineCycle::MachineCycle(CycleState &state, CycleHost &host) : s(state), host_(host), verdict_(state, host) {}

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
        CycleCamera *camera = host_.Camera(c);
        if (camera->GrabFrame()) {
            ++s.frameCounters[c];
            if (Live(Slot::ExternalTrigger) != 0 && s.viewMode != CycleState::ViewNg)
                s.externalTriggerMask |= 1 << c;
        }
        lost = lost || !camera->Alive();
    }

    // 5. A lost camera keeps the mould closed and the cycle slow until it is back.
    if (lost) {
        s.runCounter = 0;
        port->SetOutput(CycleVerdict::OutputClose, true);
        port->PublishOutputs();
        host_.ShowWarning(TextRow(TextCameraLost));
        host_.StopTimer(CycleTimer::InputTimeout);
        host_.StartTimer(CycleTimer::Run, LostPeriodMs);
        s.cameraLossBoxFlag = false;
        port->KeepAlive();
        return;
    }
    // 6.
    if (!s.cameraLossBoxFlag) {
        s.cameraLossBoxFlag = true;
        host_.HideWarning();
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
            host_.ReCheckShown();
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
        s.safetyDoorRun = true;
        TimerUp(1);
        s.safetyDoorRun = false;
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
            host_.StartCycleResult(host_.Now());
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
            TimerUp(q);
            if (s.viewMode == CycleState::ViewNg) {
                if (Live(Slot::OkNgPulses) == 0)
                    port->SetOutput(CycleVerdict::OutputClose, true);
                if (q == 0 && Live(Slot::ProductNoEjector) == 0 && Live(Slot::ProductNgEjectorPulse) == 0)
                    port->SetOutput(CycleVerdict::OutputEjector, true);
                port->PublishOutputs();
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
            port->SetOutput(CycleVerdict::OutputSpare4, true);
            port->PublishOutputs();
        } else {
            host_.StartTimer(CycleTimer::Output4First,
                             TimerInterval::FromSlot(Slot::SpareOutput3Delay1, Live(Slot::SpareOutput3Delay1), 100));
        }
    }
    if (s.inputLatch[4]) {
        if (Live(Slot::SpareOutput3Delay2) == 0) {
            port->SetOutput(CycleVerdict::OutputSpare4, true);
            port->PublishOutputs();
        } else {
            host_.StartTimer(CycleTimer::Output4Second,
                             TimerInterval::FromSlot(Slot::SpareOutput3Delay2, Live(Slot::SpareOutput3Delay2), 100));
        }
    }

    // 11.5 Input events.
    if (!busy_)
        InputEvents();

    // 12.
    Tail();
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
    host_.StartCycleResult(host_.Now());
    TakeCycleTime();
    const int timeout = Live(Slot::InputTimeoutSeconds);
    if (!s.inputTimeoutBoxFlag) {
        if (timeout > 0)
            host_.StartTimer(CycleTimer::InputTimeout, TimerInterval::FromSlot(Slot::InputTimeoutSeconds, timeout, 1000));
    } else {
        s.inputTimeoutBoxFlag = false;
        host_.HideWarning();
    }
    s.pendingCameraMask[0] = s.pendingCameraMask[1] = 0;
    StatusFlags[StatusFlag::MouldOpenedSinceCycle] = 0;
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
            port->SetOutput(CycleVerdict::OutputClose, true);
        if (s.pendingCameraMask[0] != 0) {
            if (Live(Slot::ProductNgEjectorPulse) != 0 || Live(Slot::AlarmCutsEjector) != 0) {
                for (int o = 0; o < ControlPort::OutputCount; ++o) {
                    if (o != CycleVerdict::OutputAlarm)
                        port->SetOutput(o, false);
                }
            } else if (Live(Slot::ProductNoEjector) == 0 && ejectCut) {
                port->SetOutput(CycleVerdict::OutputEjector, true);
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
            host_.Port()->SetOutput(CycleVerdict::OutputClose, true);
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
    host_.Repaint();
    return true;
}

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
    port->SetOutput(CycleVerdict::OutputClose, true);
    port->PublishOutputs();
    host_.StopTimer(CycleTimer::InputTimeout);
    host_.InsertRecord(TextRow(TextNoInput));
    host_.ShowWarning(TextRow(TextNoInput));
    s.inputTimeoutBoxFlag = true;
}

void MachineCycle::SlotManualTrig(int position)
{
    if (host_.SettingsWizardShown() || host_.EditorColumnShown())
        return;
    if (position < 0 || position >= DetectCount)
        return;
    if (position == 0 && Live(Slot::ProductDetection) == 0) {
        host_.WarnModal(QString::fromUtf8(ProductDetectionOff));
        return;
    }
    s.queuedPosition = position;
    ClearAlarmShown();
    for (int c = 0; c < CameraCount; ++c) {
        if (host_.Camera(c)->Simulated())
            host_.Camera(c)->LoadSimulatedFrame();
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
        port->SetOutput(CycleVerdict::OutputClose, true);
        port->PublishOutputs();
    }

    // 2.
    const int position = PositionOfDelay(k, Live(Slot::IoMode), s.side);
    s.currentPosition = position;

    // 3. Countdown.
    if (s.remainingDelay[k] > DelayOverSeconds) {
        s.remainingDelay[k] -= TickSeconds;
        for (int c = 0; c < CameraCount; ++c)
            host_.Camera(c)->RepaintCountdown();
        return;
    }

    // 4. The delay is over: evaluate every camera, decide, report.
    host_.StopTimer(CycleTimer::Delay0 + k);
    s.temperatures.clear();
    QList<int> cameras;
    for (int c = 0; c < CameraCount; ++c)
        cameras.append(c);
    RunAlgorithms(cameras, position);
    host_.WriteTemperatures(s.temperatures);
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
}

void MachineCycle::RunAlgorithm(int camera, int position)
{
    if (camera < 0 || camera >= CameraCount || position < 0 || position >= MaxPositions)
        return;
    RunAlgorithms({camera}, position);
}

void MachineCycle::RunAlgorithms(const QList<int> &cameras, int position)
{
    if (position < 0 || position >= MaxPositions)
        return;
    QList<int> detect;
    for (int c : cameras) {
        if (PrepareCamera(c, position))
            detect.append(c);
    }
    if (detect.isEmpty())
        return;
    host_.EvaluateCameras(detect, position);
    for (int c : detect)
        AfterDetection(c, position);
}

bool MachineCycle::PrepareCamera(int c, int p)
{
    // 1.
    s.pendingCameraMask[p & 1] &= ~(1 << c);
    // 2.
    if (s.saveAllFrames)
        SaveTestImage(c, p);
    // 3. Re-sampling: the frame becomes the template; nothing is detected.
    if (s.detectionState != CycleState::DetectTraining)
        return true;
    CammerData &d = host_.Camera(c)->Data();
    if (d.trainingPending[p]) {
        if (Enabled(p))
            host_.Camera(c)->SaveReTrainImage(p);
        d.trainingPending[p] = false;
    }
    d.overallOk = true;
    bool left = false;
    for (int cam = 0; cam < CameraCount && !left; ++cam) {
        const CammerData &other = host_.Camera(cam)->Data();
        for (int l = 0; l < DetectCount && l < MaxPositions; ++l)
            left = left || (Enabled(l) && other.trainingPending[l]);
    }
    if (!left)
        TrainingDone();
    return false;
}

void MachineCycle::TrainingDone()
{
    if (s.trainingEndQueued)
        return;
    host_.StartDetect();
    if (Live(Slot::OkNgPulses) == 0) {
        host_.Port()->SetOutput(CycleVerdict::OutputClose, true);
        host_.Port()->PublishOutputs();
    }
    s.detectionState = CycleState::DetectTraining;
    if (host_.SettingsWizardShown())
        host_.HideSettingsWizard();
    // The access question may open a password box: it waits until this evaluation has ended, so the
    // cycle never runs again inside it; the verdict holds meanwhile.
    s.trainingEndQueued = true;
    host_.SetEditorHold(true);
    host_.Post([this] { FinishTraining(); });
}

void MachineCycle::FinishTraining()
{
    s.trainingEndQueued = false;
    if (host_.CheckPermission() == 0) {
        host_.SetEditorHold(false);
        s.detectionState = CycleState::DetectRunning;
        // The decision the evaluation would have made: the new templates were taken on a good mould.
        verdict_.CheckNG(false);
        return;
    }
    s.viewMode = CycleState::ViewEdit;
    host_.OpenEditorForCheck();
}

void MachineCycle::AfterDetection(int c, int p)
{
    ControlPort *port = host_.Port();
    CammerData &d = host_.Camera(c)->Data();
    const bool product = (p & 1) == 0;
    const bool ngPulse = Live(Slot::ProductNgEjectorPulse) != 0;
    const bool noneLeft = s.reDetectsLeft[p & 1] == 0;

    // 5. Outputs of an NG in normal mode.
    if (!d.overallOk && Live(Slot::OkNgPulses) == 0) {
        if (product) {
            if (Live(Slot::ProductNoEjector) == 0 && !ngPulse) {
                port->SetOutput(CycleVerdict::OutputEjector, true);
                if (Live(Slot::ClosePreCut) == 0 && Live(Slot::AlarmCutsClose) == 0 &&
                    Live(Slot::SignalSeparation) == 0)
                    port->SetOutput(CycleVerdict::OutputClose, true);
            }
        } else if (Live(Slot::ClosePreCut) == 0 || s.reDetectsLeft[1] == 0) {
            port->SetOutput(CycleVerdict::OutputClose, true);
        }
        if (!(ngPulse && product) && noneLeft)
            port->SetOutput(CycleVerdict::OutputAlarm, true);
    }

    // 6. The product NG pulse goes to the outputs of the NG ROIs of the position evaluated.
    if (!d.overallOk && ngPulse && product) {
        for (int i = 0; i < d.liveRecord.roiCount[p] && i < MaxRois; ++i) {
            const int choice = d.liveRecord.outputChoice[i];
            if (!d.roiOk[RoiSlot(p, i)] && choice >= 0 && choice < CycleState::OutputChoices)
                s.outputNg[choice] = true;
        }
    }

    // 7. The editor's recent-NG pictures.
    if (!d.overallOk && s.pictureState[c][p] == CycleState::PictureEvaluated && noneLeft &&
        p < static_cast<int>(d.recentFrames.size())) {
        d.positionedFrame.copyTo(d.recentFrames[p][d.recentFrameCount[p] % RecentFramesKept]);
        ++d.recentFrameCount[p];
    }

    // 8.
    port->PublishOutputs();
    if (host_.ImageSourceLiveOrUnset())
        host_.Camera(c)->Repaint();
}

void MachineCycle::SaveTestImage(int c, int p)
{
    const CammerData &d = host_.Camera(c)->Data();
    if (d.rawFrame.empty())
        return;
    QImage image;
    if (d.fourBytePixels) {
        image = QImage(d.rawFrame.data, d.imageWidth, d.imageHeight, static_cast<int>(d.rawFrame.step),
                       QImage::Format_RGB32).copy();
    } else {
        image = QImage(d.rawFrame.data, d.imageWidth, d.imageHeight, static_cast<int>(d.rawFrame.step),
                       QImage::Format_Indexed8).copy();
        QVector<QRgb> grey;
        grey.reserve(256);
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        image.setColorTable(grey);
    }
    const QString folder = QStringLiteral("./originalimage/cammer%1%2").arg(c + 1).arg(p + 1);
    const QString file = QStringLiteral("%1/template%2.bmp")
                             .arg(folder, host_.Now().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
    if (!image.save(file, "BMP"))
        qWarning() << "cannot save the test image" << file;
}

void MachineCycle::ReCheck()
{
    ControlPort *port = host_.Port();
    const int position = s.currentPosition;
    const int i = position & 1;
    s.pendingCameraMask[i] = 0;
    if (i == 1 && (Live(Slot::ClosePreCut) == 0 || s.reDetectsLeft[1] == 0))
        port->SetOutput(CycleVerdict::OutputClose, true);
    port->PublishOutputs();
    if (Enabled(position)) {
        QList<int> cameras;
        for (int c = 0; c < CameraCount; ++c) {
            s.pendingCameraMask[i] |= 1 << c;
            cameras.append(c);
        }
        RunAlgorithms(cameras, position);
    }
    CheckNG(false);
}

void MachineCycle::StartDetect()
{
    ControlPort *port = host_.Port();
    port->InitOutputs();
    for (int output : DetectionRules::StartOutputs(*SysParamLive))
        port->SetOutput(output, true);
    port->PublishOutputs();
    s.viewMode = CycleState::ViewNormal;
    s.reDetectsLeft[0] = s.reDetectsLeft[1] = 0;
    s.reDetectPending = false;
    verdict_.ResetRun();
    s.detectionState = CycleState::DetectRunning;
}

void MachineCycle::StopDetect()
{
    ControlPort *port = host_.Port();
    port->InitOutputs();
    for (int output : DetectionRules::StopOutputs(*SysParamLive))
        port->SetOutput(output, true);
    port->PublishOutputs();
    // A pulse of the last verdict must not switch an output of the stopped machine when it ends.
    host_.StopTimer(CycleTimer::NotAllowClose);
    host_.StopTimer(CycleTimer::NotAllowEjector);
    SetStopDetect();
}

void MachineCycle::SetStopDetect()
{
    s.pendingCameraMask[DetectionRules::PendingMaskIndex(s.currentPosition)] = 0;
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k) {
        host_.StopTimer(CycleTimer::Delay0 + k);
        s.remainingDelay[k] = 0;
    }
    s.detectionState = CycleState::DetectStopped;
}

void MachineCycle::TimerShow()
{
    host_.StopTimer(CycleTimer::ResultShow);
    if (s.viewMode != CycleState::ViewNg) {
        host_.SetLed(1, 1);
        host_.SetLed(0, 1);
        if (!s.reDetectPending && s.shownPosition == s.currentPosition && DetectCount > 0) {
            s.currentPosition = (s.currentPosition + 1) % DetectCount;
            if (s.currentPosition % 2 == 0 && Live(Slot::ProductDetection) == 0)
                s.currentPosition = (s.currentPosition + 1) % DetectCount;
        }
    }
    s.displayState = CycleState::DisplayIdle;
    if (s.viewMode == CycleState::ViewResult) {
        s.viewMode = CycleState::ViewNormal;
        host_.Repaint();
    }
    if (s.retrainAll) {
        s.retrainAll = false;
        s.retrainPosition = -1;
        for (int c = 0; c < CameraCount; ++c) {
            for (int l = 0; l < DetectCount && l < MaxPositions; ++l) {
                if (Enabled(l))
                    host_.Camera(c)->RebuildModels(l);
            }
        }
    } else if (s.retrainPosition >= 0) {
        const int position = s.retrainPosition;
        s.retrainPosition = -1;
        for (int c = 0; c < CameraCount; ++c)
            host_.Camera(c)->RebuildModels(position);
    }
}

CameraReportItems MachineCycle::ReportRows(const CammerData &d, int position)
{
    CameraReportItems items;
    if (position < 0 || position >= MaxPositions)
        return items;
    const CammerSingleton &r = d.liveRecord;
    for (int j = 0; j < r.roiCount[position] && j < MaxRois; ++j) {
        const int slot = RoiSlot(position, j);
        const int code = r.funcCode[slot];
        const int b = r.sensitivity[slot];
        const int c = r.area[slot];
        CameraReportItem item;
        item.number = j + 1;
        item.tool = FuncReportName(code);
        switch (code) {
        case FuncCode::Spot:
            item.lower = b;
            item.upper = c;
            break;
        case FuncCode::Similarity:
            item.lower = b;
            break;
        case FuncCode::Temperature:
            item.lower = static_cast<qint16>(b & 0xFFFF);
            item.upper = static_cast<qint16>(c & 0xFFFF);
            break;
        default:
            item.upper = c;
            break;
        }
        item.value = d.roiValue[slot];
        item.ok = d.roiOk[slot];
        items.append(item);
    }
    return items;
}

void MachineCycle::CheckNG(bool isClearNG)
{
    verdict_.CheckNG(isClearNG);
    RefreshReports();
}

void MachineCycle::RefreshReports()
{
    for (int c = 0; c < CameraCount; ++c)
        host_.SetReportItems(c, ReportRows(host_.Camera(c)->Data(), s.currentPosition));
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

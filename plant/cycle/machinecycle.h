// The machine cycle: each step turns input edges into debounced events, opens moulding cycles, starts the
// delays of the detection positions, evaluates a position when its delay has run down and hands the
// verdict on; also the input time-out, the manual trigger, the re-detection and re-sampling of templates.
#pragma once

#include <QList>

#include "plant/cycle/cyclestate.h"
#include "plant/cycle/cycleverdict.h"
#include "core/system/repeatlimiter.h"
#include "results/camerareportitem.h"

class CammerData;
class CycleHost;
class CycleEditorScreens;
class CycleScreens;
class OperatorAlerts;

class MachineCycle
{
public:
    static constexpr int RunPeriodMs = 100;
    static constexpr int LostPeriodMs = 500;
    static constexpr int DelayTickMs = 100;
    static constexpr int WhiteBalanceRun = 50;
    static constexpr int TextCameraLost = 39;
    static constexpr int TextNoInput = 335;
    static constexpr int TextProductDetectionOff = 118;
    // A camera that streams is judged on a frame newer than the position's trigger only; the run-down of
    // a delay waits for one this many of the camera's frame periods, within these bounds.
    static constexpr int FreshWaitPeriods = 3;
    static constexpr int FreshWaitMinMs = 300;
    static constexpr int FreshWaitMaxMs = 1000;
    // The description of a result judged NG without a picture.
    static constexpr const char *NoNewPictureReason = "no new picture";

    MachineCycle(CycleState &state, CycleHost &host, CycleScreens &screens, OperatorAlerts &alerts,
                 CycleEditorScreens &editor);

    // One cycle step (the Run timer and every input change).
    void Run();
    // Debounce timer j ran out: the input's present level is the latch.
    void TimerCheckInput(int input);
    // No input event for the input time-out after a cycle start.
    void InCheck();
    // One evaluation of `position` on the next cycle step, not counted.
    void SlotManualTrig(int position);

    // A tick of delay timer k, or its run-down: evaluates the position of k when the delay is over.
    void TimerUp(int k);
    // Evaluates (or, while re-sampling, takes the template of) one camera at one position.
    void RunAlgorithm(int camera, int position);
    // The current position again on every camera, then the verdict.
    void ReCheck();
    void ResetRun() { verdict_.ResetRun(); }
    // 2 s after a result: LEDs dark, the next position, the model rebuilds.
    void TimerShow();
    // The verdict asked from outside the delay run-down (the NG view's skip, re-check and template add,
    // the end of re-sampling): the report tables follow it, so they show the results that cleared an NG.
    void CheckNG(bool isClearNG = false);

    // Detection start: outputs to the running start state, every result OK, state running.
    void StartDetect();
    // The operator's stop: outputs to idle (the mould close blocked when a stop forbids it), the close and
    // ejector pulses of the last verdict stopped, so that neither releases the close or switches an output
    // of the stopped machine when it ends, then SetStopDetect.
    void StopDetect();
    // Detection stop (also the NG stop's): the position delays stopped; state stopped. A running pulse
    // goes on and ends as it would have.
    void SetStopDetect();

    // Dispatch of the cycle's timers (CycleTimer ids) to their slots.
    void OnTimer(int timer);

    // How long a run-down waits for a fresh picture of a camera that sends `frameRate` frames a second:
    // a few frame periods, the longest bound when its rate is not known.
    static int FreshWaitMs(int frameRate);

    // The report rows of `position` of a camera: one per ROI of its live record.
    static CameraReportItems ReportRows(const CammerData &data, int position);
    // The position delay index k evaluates (IO modes 1 and 2 map by side).
    static int PositionOfDelay(int k, int ioMode, int side);

    CycleVerdict &verdict() { return verdict_; }

private:
    // Steps 1 to 3 of the evaluation for each camera, the detection of all of them, then the outputs.
    void RunAlgorithms(const QList<int> &cameras, int position);
    // Step 4 of the cycle step for one camera: the newest frame, counted when new.
    void GrabCamera(int camera);
    // The camera's picture must be newer than the trigger: it streams (not the simulated camera, whose
    // picture is the one it loaded) and is enabled (a disabled camera passes unlooked at).
    bool Streams(int camera) const;
    bool Fresh(int camera, int position) const;
    // The trigger of `position` is taken: the frames counted so far are older than it.
    // `refusedCounts` null: the cameras' refused-frame counts now.
    void ArmFresh(int position, const int *frameCounts, const quint32 *refusedCounts = nullptr);
    void ClearFreshWait(int k);
    // The run-down of delay index k: true when every streaming camera has a fresh picture or the wait
    // for one is over; otherwise the wait goes on at the delay timer's next tick.
    bool FreshPicturesReady(int k, int position);
    // The camera's result at the position is NG: no picture newer than its trigger came.
    void JudgeNoNewPicture(int camera, int position);
    // What a manual capture that stopped on an NG does to the outputs; true when it did.
    bool ManualCaptureNg(int q);
    bool PrepareCamera(int camera, int position);
    void AfterDetection(int camera, int position);
    void TrainingDone();
    void FinishTraining();
    void SaveTestImage(int camera, int position);
    void InputEvents();
    void CycleStart(int input);
    void CavityReArm(int input);
    bool PositionStarts(int input);
    void TakeCycleTime();
    void RefreshReports();
    void Tail();
    void ClearAlarmShown();
    bool Enabled(int position) const;
    bool IoModeTwoSided() const;
    int Live(int slot) const;

    CycleState &s;
    CycleHost &host_;
    CycleScreens &screens_;
    OperatorAlerts &alerts_;
    CycleEditorScreens &editor_;
    CycleVerdict verdict_;
    RepeatLimiter noPictureWarnings_;
    bool busy_ = false;
};

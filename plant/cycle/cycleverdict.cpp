// The verdict after each evaluation, step by step, and the timed outputs it starts.
#include "plant/cycle/cycleverdict.h"

#include <QtDebug>

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cycleeditorscreens.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/cyclescreens.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/cycle/timerinterval.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/text/textjoin.h"
#include "devices/io/controlport.h"
#include "results/pendingpictures.h"
#include "vision/record/cammerdata.h"

namespace {
// The piece ends in its separator, so StopMachine can join several cameras and then chop one
// character off the end.
constexpr int TextCameraPiece = 151;  // "%1号相机、"
constexpr int TextAlarm = 152;        // " 报警"
}  // namespace

int CycleVerdict::Live(int slot) const { return SysParamLive->slot[slot]; }

// Bit 0 of the position: 0 and 2 give 0, 1 and 3 give 1, so both sides of a two-sided IO mode
// share one re-detect counter and one set of rules.
int CycleVerdict::PairIndex() const { return s.currentPosition & 1; }

// Works on the camera results that the evaluation left behind. The return under the editor hold
// comes before doNotCount is cleared, so that flag stays valid for the next verdict that is really
// decided.
void CycleVerdict::CheckNG(bool isClearNG)
{
    // 1. The editor holds the cycle after re-sampling or a check.
    if (s.editorHold)
        return;
    ControlPort *port = host_.Port();
    const int f = PairIndex();
    const bool pulse = Live(Slot::OkNgPulses) != 0;
    const bool ngPulse = Live(Slot::ProductNgEjectorPulse) != 0;

    // 2. Verdicts of all cameras.
    bool ng = false;
    bool ordinaryNg = false;
    bool temperatureNg = false;
    QVector<ModbusRegisterMap::CameraVerdict> verdicts;
    for (int c = 0; c < CameraCount; ++c) {
        const CammerData &d = host_.Camera(c)->Data();
        // One failing camera makes the whole verdict NG. The loop still visits the others, because
        // their verdicts go to Modbus and their alarms blink as well.
        ng = ng || !d.overallOk;
        ordinaryNg = ordinaryNg || !d.ordinaryOk;
        temperatureNg = temperatureNg || !d.temperatureOk;
        if (!d.overallOk)
            host_.Camera(c)->StartAlarmBlink();
        verdicts.append({d.overallOk, d.ordinaryOk, d.temperatureOk});
    }
    // The temperatures beside the verdicts are those of the same check, whichever path decided.
    host_.WriteVerdicts(verdicts);
    host_.WriteTemperatures(s.MeasuredTemperatures());
    s.lastVerdictNg = ng;

    // 3. An OK ends the spare output 4.
    if (!ng) {
        port->SetOutput(CycleState::OutputSpare4, false);
        port->PublishOutputs();
    }

    // The entry point into the steps below. TemperatureAlarm runs step 6 and then falls into step
    // 7, ResultDisplay starts at step 7, and CloseCutsEjector skips both.
    enum Next { TemperatureAlarm, ResultDisplay, CloseCutsEjector };
    Next next = CloseCutsEjector;
    if (pulse) {
        // 4. Pulse mode: NG on outputs 0 and 2, OK on output 1, all ended by the clamp pulse timer.
        port->SetOutput(CycleState::OutputClose, ng);
        port->SetOutput(CycleState::OutputEjector, !ng);
        port->SetOutput(CycleState::OutputAlarm, ng);
        port->PublishOutputs();
        if (Live(Slot::ClampPulse) > 0)
            host_.StartTimer(CycleTimer::NotAllowClose, TimerInterval::FromSlot(Slot::ClampPulse, Live(Slot::ClampPulse), 100));
        // A pulse NG has already switched the alarm output on, so it skips the temperature alarm
        // step.
        next = ng ? ResultDisplay : TemperatureAlarm;
    } else if (ng && (!ngPulse || f == 1) && s.viewMode != CycleState::ViewNg) {
        // 5. Normal mode, NG that stops: one more detection first while re-detects are left.
        if (s.reDetectsLeft[f] != 0)
            s.reDetectPending = true;
        else
            StopMachine(f);
        // A pending re-detection is carried out by MachineCycle::Run, which lowers reDetectsLeft
        // before it checks again. With 2 re-detects left, the first NG sets the flag, the
        // re-checks run with 1 and then 0 left, and an NG at 0 stops the machine: three NG
        // verdicts in all.
        next = CloseCutsEjector;
    } else if (ng) {
        // A product NG with the NG pulse, or a verdict while the NG view is shown.
        next = ngPulse && f == 0 ? ResultDisplay : CloseCutsEjector;
    } else {
        // OK: release what this position holds.
        if (f == 0 && Live(Slot::ProductNoEjector) == 0 && !ngPulse)
            port->SetOutput(CycleState::OutputEjector, false);
        // While retrainAll is set, a cavity OK leaves the close output as it is.
        if (f == 1 && !s.retrainAll)
            port->SetOutput(CycleState::OutputClose, false);
        // If this stayed set, Run would return from its re-detection step on each pass and not
        // reach the input events.
        s.reDetectPending = false;
        port->PublishOutputs();
        // The same position test as for the stop: with the NG pulse a product NG does not stop the
        // machine, so a product OK has no stop to leave.
        if (s.viewMode == CycleState::ViewNg && (!ngPulse || f == 1))
            LeaveNgView(f);
        next = TemperatureAlarm;
    }

    bool toCounting = false;
    // This step is reached with ng false, so a temperature failure seen here is one that did not
    // make the camera's overall result NG.
    if (next == TemperatureAlarm) {
        // 6. Temperature alarm that does not stop the machine.
        if (Live(Slot::TempAlarmNoStop) != 0 && temperatureNg) {
            port->SetOutput(CycleState::OutputAlarm, true);
            port->PublishOutputs();
            if (Live(Slot::AlarmDuration) > 0)
                host_.StartTimer(CycleTimer::AlarmReset, TimerInterval::FromSlot(Slot::AlarmDuration, Live(Slot::AlarmDuration), 100));
        }
        next = ResultDisplay;
    }
    if (next == ResultDisplay) {
        // 7. Result display and LEDs.
        if (s.viewMode != CycleState::ViewNg && s.viewMode != CycleState::ViewEdit && !editor_.SettingsWizardShown()) {
            s.viewMode = CycleState::ViewResult;
            host_.StartTimer(CycleTimer::ResultShow, ResultShowMs);
            s.shownPosition = s.currentPosition;
            screens_.Repaint();
            if (pulse && ng) {
                host_.SetLed(Led::ResultRed, Led::Lit);
                host_.SetLed(Led::ResultGreen, Led::Dark);
                toCounting = true;
            } else {
                host_.SetLed(Led::ResultRed, Led::Dark);
                host_.SetLed(Led::ResultGreen, Led::Lit);
            }
        }
    }
    if (!toCounting) {
        // 8. The cavity OK blocks the ejector again when closing cuts it.
        if (!ng && f == 1 && Live(Slot::PositionEnabled0) != 0 && Live(Slot::CloseCutsEjector) != 0 &&
            Live(Slot::ProductNoEjector) == 0 && !ngPulse) {
            port->SetOutput(CycleState::OutputEjector, true);
            port->PublishOutputs();
        }
    }

    // 9. Counting.
    if ((s.reDetectsLeft[f] == 0 || !ng) && !isClearNG && !s.doNotCount)
        Count(f);

    // 10. Timed outputs.
    if (ngPulse && f == 0 && ng) {
        // The choice index is not the output number: RoiOutput leaves out bit 2, so choice 2
        // switches output 3. OutTimerOutNG reads the same outputNg flags to switch these outputs
        // off, so they have to survive until the pulse ends.
        for (int n = 0; n < CycleState::OutputChoices; ++n) {
            if (s.outputNg[n])
                port->SetOutput(RoiOutput[n], true);
        }
        if (Live(Slot::ProductNoEjector) == 0)
            port->SetOutput(CycleState::OutputEjector, true);
        port->PublishOutputs();
        if (Live(Slot::EjectorPulse) > 0)
            host_.StartTimer(CycleTimer::NgOut, TimerInterval::FromSlot(Slot::EjectorPulse, Live(Slot::EjectorPulse), 100));
    }
    if (!ng) {
        // The OK released the close output in step 5. This timer limits the release: when it ends,
        // OutTimerNotAllowClose blocks the close again, unless detection has been stopped.
        if (Live(Slot::CavityOkCutsClose) != 0 && f == 1 && Live(Slot::ClampPulse) > 0)
            host_.StartTimer(CycleTimer::NotAllowClose, TimerInterval::FromSlot(Slot::ClampPulse, Live(Slot::ClampPulse), 100));
        // The same for the ejector after a product OK, with OutTimerNotAllowThimble ending the
        // release.
        if (Live(Slot::ProductOkCutsEjector) != 0 && f == 0 && Live(Slot::EjectorPulse) > 0)
            host_.StartTimer(CycleTimer::NotAllowEjector, TimerInterval::FromSlot(Slot::EjectorPulse, Live(Slot::EjectorPulse), 100));
    }

    // 11. Pictures; 12. their hand-over to the saver.
    Pictures(f);
    // Has to follow Pictures, which sets the states that HandOver collects. After an NG outside
    // pulse mode the pictures wait for a later OK verdict.
    if (!ng || pulse)
        HandOver();

    // 14. The next verdict counts again.
    s.doNotCount = false;
}

// Called when the NG is final, with no re-detects left. At least one camera has failed by then, so
// the record line names at least one.
void CycleVerdict::StopMachine(int f)
{
    if (alerts_.BacklightOff())
        alerts_.WakeScreen();
    // The outputs stay as the evaluation set them; the safety door's check holds the close itself.
    MachineHold hold;
    hold.outputs = s.safetyDoorRun ? 1 << CycleState::OutputClose : 0;
    // Counted from 1: a product NG gives 1, a cavity NG gives 2.
    hold.ngStopPosition = f + 1;
    host_.HoldMachine(hold);
    // When the stop follows re-checks, the flag is still set from the earlier NG and would keep
    // Run in its re-detection step.
    s.reDetectPending = false;
    QString line;
    for (int c = 0; c < CameraCount; ++c) {
        if (!host_.Camera(c)->Data().overallOk)
            line += TextRow(TextCameraPiece).arg(c + 1);
    }
    // Drops the last separator: cameras 1 and 3 failing give "1号相机、3号相机、", which becomes
    // "1号相机、3号相机".
    line.chop(1);
    host_.InsertRecord(TextJoin::Join(line, TextRow(TextAlarm), LanguageIndex));
}

// A product position is resumed here by resetting the run state, while a cavity position goes
// through the host's StartDetect.
void CycleVerdict::LeaveNgView(int f)
{
    MachineRelease release;
    // A bit mask, not an output number. The shifts bind tighter than the OR: alarm 2 and ejector 1
    // give 4 | 2 = 6.
    if (f == 0)
        release.outputs = 1 << CycleState::OutputAlarm | 1 << CycleState::OutputEjector;
    host_.ReleaseMachine(release);
    if (f == 0) {
        s.viewMode = CycleState::ViewNormal;
        ResetRun();
        s.detectionState = CycleState::DetectRunning;
        // The cavity position follows with its own delay on the next cycle step.
        if (Live(Slot::IoMode) == 0 && Live(Slot::SemiAuto) == 0) {
            // Trigger 1 starts no new cycle in IO mode 0, so the marks of this mould survive. If
            // cavity cameras are pending, PositionStarts accepts the forced position whatever
            // input it is set to, and counts its delay from 0.
            s.softwareTrigger = 1;
            s.forcedPosition = 1;
        }
    } else {
        host_.StartDetect();
    }
}

// CheckNG calls this for an OK or for an NG without re-detects left, so an NG that is about to be
// re-detected leaves no mark.
void CycleVerdict::Count(int f)
{
    bool anyMarked = false;
    for (int c = 0; c < CameraCount; ++c) {
        // The mark lasts until the next CycleStart. A product NG is therefore remembered here and
        // counted when the cavity position gets its verdict.
        if (!host_.Camera(c)->Data().overallOk)
            s.cameraNgInCycle[c] = true;
        anyMarked = anyMarked || s.cameraNgInCycle[c];
    }
    // A re-check of the NG view decides the counted mould again and is not counted twice; an NG found
    // after the mould was counted good (the safety door after the cavity check, or the other way
    // round) is counted.
    if (f != CountingPosition || (s.mouldCounted && (!anyMarked || s.mouldCountedNg)))
        return;
    s.mouldCounted = true;
    s.mouldCountedNg = anyMarked;
    // With camera 0 alone marked, all camera totals and mouldsTotal rise by 1, cameraNg rises for
    // camera 0, and mouldsNg rises by 1.
    for (int c = 0; c < CameraCount; ++c) {
        ++s.counters.cameraTotal[c];
        if (s.cameraNgInCycle[c])
            ++s.counters.cameraNg[c];
    }
    ++s.counters.mouldsTotal;
    if (anyMarked)
        ++s.counters.mouldsNg;
    host_.WriteCounts();
    // Every change reaches the file at once, an NG stop included.
    CountWrite();
}

// Advances the picture state of the current position for each camera. PictureEvaluated, set at the
// cycle start, is the state from which a new picture is stored or dropped.
void CycleVerdict::Pictures(int f)
{
    const int p = s.currentPosition;
    // The position indexes pictureState, so one outside the array leaves all states untouched.
    if (p < 0 || p >= MaxPositions)
        return;
    // Read once, so the results of all cameras in this verdict fall into the same hour.
    const int hour = host_.Now().time().hour();
    const bool pulse = Live(Slot::OkNgPulses) != 0;
    const bool ngPulse = Live(Slot::ProductNgEjectorPulse) != 0;
    for (int c = 0; c < CameraCount; ++c) {
        CycleCamera *camera = host_.Camera(c);
        const bool cameraNg = !camera->Data().overallOk;
        // A reference: the assignments below write straight into the shared state array.
        int &state = s.pictureState[c][p];
        switch (state) {
        case CycleState::PictureEvaluated:
            if (cameraNg) {
                // While re-detects are left the state stays PictureEvaluated, so the next verdict
                // decides about the picture again and nothing is stored or counted twice.
                if (s.ngPicturesKept > 0 && s.reDetectsLeft[f] == 0) {
                    // Held where an NG stops the machine. HandOver passes over held pictures,
                    // which leaves them for the re-check to settle.
                    state = ((!ngPulse || f == 1) && !pulse) ? CycleState::PictureNgHeld : CycleState::PictureNg;
                    camera->SaveFailImage(p, false);
                    if (s.statisticsOn)
                        host_.CountResult(hour, false, c, p);
                } else if (s.ngPicturesKept == 0) {
                    state = CycleState::PictureNone;
                }
            } else {
                if (s.okPicturesKept > 0) {
                    state = CycleState::PictureOk;
                    // Despite its name the call stores OK pictures too; the second argument is the
                    // verdict.
                    camera->SaveFailImage(p, true);
                    if (s.statisticsOn)
                        host_.CountResult(hour, true, c, p);
                } else if (s.okPicturesKept == 0 || p == 0) {
                    state = CycleState::PictureNone;
                }
            }
            break;
        case CycleState::PictureClearedSkip:
        case CycleState::PictureClearedAdd:
        case CycleState::PictureClearedCavity:
            camera->UpdateFailImage(p, false);
            break;
        case CycleState::PictureClearedRecheck:
            // The re-check adds no CountResult, because the statistics already took this picture
            // when it was first stored.
            if (cameraNg) {
                state = CycleState::PictureNgHeld;
            } else {
                // The stored NG picture is updated first. The OK picture has to be saved before it
                // can be updated in turn.
                camera->UpdateFailImage(p, false);
                camera->SaveFailImage(p, true);
                camera->UpdateFailImage(p, true);
            }
            break;
        default:
            break;
        }
    }
}

// Covers all positions, not just the current one, because pictures of an earlier position may have
// waited since its NG.
void CycleVerdict::HandOver()
{
    for (int c = 0; c < CameraCount; ++c) {
        for (int p = 0; p < DetectCount && p < MaxPositions; ++p) {
            int &state = s.pictureState[c][p];
            const bool ok = state == CycleState::PictureOk || state == CycleState::PictureNgAndOk;
            const bool ngPicture = state == CycleState::PictureNg || state == CycleState::PictureNgAndOk;
            if (!ok && !ngPicture)
                continue;
            if (ok)
                RaisePendingPicture(c, p, PendingKindOk);
            if (ngPicture)
                RaisePendingPicture(c, p, PendingKindNg);
            // Keeps the next verdict from raising the same picture again.
            state = CycleState::PictureNone;
        }
    }
}

// OK is the neutral start value: CheckNG treats one false overallOk as NG, so a flag left over
// from the last run could spoil the next verdict.
void CycleVerdict::ResetRun()
{
    for (int c = 0; c < CameraCount; ++c) {
        CammerData &d = host_.Camera(c)->Data();
        d.overallOk = true;
        d.ordinaryOk = true;
        d.temperatureOk = true;
        d.noNewPicture = false;
        for (int p = 0; p < DetectCount && p < MaxPositions; ++p) {
            for (int i = 0; i < MaxRois; ++i) {
                d.roiOk[RoiSlot(p, i)] = true;
                d.roiValue[RoiSlot(p, i)] = 0;
            }
        }
    }
    for (int p = 0; p < DetectCount && p < MaxPositions; ++p)
        s.remainingDelay[p] = 0;
}

// Ends two different pulses. In pulse mode it drops the OK or NG signal; in normal mode it ends
// the release after a cavity OK.
void CycleVerdict::OutTimerNotAllowClose()
{
    host_.StopTimer(CycleTimer::NotAllowClose);
    ControlPort *port = host_.Port();
    if (Live(Slot::OkNgPulses) != 0) {
        port->SetOutput(CycleState::OutputClose, false);
        port->SetOutput(CycleState::OutputEjector, false);
        port->SetOutput(CycleState::OutputAlarm, false);
    } else if (s.detectionState != CycleState::DetectStopped) {
        // Switching on means blocking. A timer that ends after detection was stopped leaves the
        // output alone.
        port->SetOutput(CycleState::OutputClose, true);
    }
    port->PublishOutputs();
}

void CycleVerdict::OutTimerNotAllowThimble()
{
    host_.StopTimer(CycleTimer::NotAllowEjector);
    ControlPort *port = host_.Port();
    // In pulse mode an OK product can run this timer beside NotAllowClose, and the first to end
    // drops the OK signal. The alarm output is not touched here.
    if (Live(Slot::OkNgPulses) != 0) {
        port->SetOutput(CycleState::OutputClose, false);
        port->SetOutput(CycleState::OutputEjector, false);
    } else if (s.detectionState != CycleState::DetectStopped) {
        port->SetOutput(CycleState::OutputEjector, true);
    }
    port->PublishOutputs();
}

// Undoes step 10 of CheckNG: the ejector and the outputs flagged in outputNg go off together with
// one publish.
void CycleVerdict::OutTimerOutNG()
{
    host_.StopTimer(CycleTimer::NgOut);
    ControlPort *port = host_.Port();
    if (Live(Slot::ProductNoEjector) == 0)
        port->SetOutput(CycleState::OutputEjector, false);
    if (Live(Slot::ProductNgEjectorPulse) != 0) {
        for (int n = 0; n < CycleState::OutputChoices; ++n) {
            if (s.outputNg[n])
                port->SetOutput(RoiOutput[n], false);
        }
    }
    port->PublishOutputs();
}

void CycleVerdict::AlarmReset()
{
    host_.StopTimer(CycleTimer::AlarmReset);
    host_.Port()->SetOutput(CycleState::OutputAlarm, false);
    host_.Port()->PublishOutputs();
}

// Two delays, Output4First and Output4Second, lead to the same output, so the caller passes the
// timer to stop. The output stays on until, for instance, the next OK verdict clears it.
void CycleVerdict::Output4Timer(int timer)
{
    host_.StopTimer(timer);
    host_.Port()->SetOutput(CycleState::OutputSpare4, true);
    host_.Port()->PublishOutputs();
}

void CycleVerdict::CountRead()
{
    s.counters.Read();
}

void CycleVerdict::CountWrite()
{
    // A failed write is tried again at every cycle step with the counts of then; a run of failures is
    // logged once.
    QString error;
    if (s.counters.Write(QString::fromLatin1(ProductionCounters::FileName), &error)) {
        if (s.countWritePending)
            qInfo().noquote() << ProductionCounters::FileName << "written again";
        s.countWritePending = false;
        return;
    }
    if (!s.countWritePending)
        qWarning().noquote() << "cannot write" << ProductionCounters::FileName << ":" << error
                             << "; tried again at every cycle step";
    // Set after the test above, which reads it as "already logged". While it is set,
    // MachineCycle::Tail calls this method again.
    s.countWritePending = true;
}

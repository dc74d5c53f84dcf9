// Detection start and stop, the end of the result display, and the report rows of a camera.
#include "plant/cycle/machinecycle.h"

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/cyclescreens.h"
#include "plant/cycle/detectionrules.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "devices/io/controlport.h"
#include "vision/record/cammerdata.h"
#include "vision/record/funccodes.h"

namespace {
// Every output to its off level, then `outputs` on, handed to the board in one word.
void SetOnlyOutputs(ControlPort *port, const QList<int> &outputs)
{
    port->InitOutputs();
    for (int output : outputs)
        port->SetOutput(output, true);
    port->PublishOutputs();
}
}  // namespace

void MachineCycle::StartDetect()
{
    SetOnlyOutputs(host_.Port(), DetectionRules::StartOutputs(*SysParamLive));
    s.viewMode = CycleState::ViewNormal;
    // With no re-detection left on either side, AfterDetection takes the first NG as final and may
    // raise the alarm output.
    s.reDetectsLeft[0] = s.reDetectsLeft[1] = 0;
    s.reDetectPending = false;
    verdict_.ResetRun();
    s.detectionState = CycleState::DetectRunning;
}

void MachineCycle::StopDetect()
{
    SetOnlyOutputs(host_.Port(), DetectionRules::StopOutputs(*SysParamLive));
    // A pulse of the last verdict must not switch an output of the stopped machine when it ends.
    host_.StopTimer(CycleTimer::NotAllowClose);
    host_.StopTimer(CycleTimer::NotAllowEjector);
    SetStopDetect();
}

void MachineCycle::SetStopDetect()
{
    s.pendingCameraMask[DetectionRules::PendingMaskIndex(s.currentPosition)] = 0;
    // DetectCount is bounded by MaxPositions because the delay arrays are indexed by k.
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k) {
        host_.StopTimer(CycleTimer::Delay0 + k);
        s.remainingDelay[k] = 0;
        // This also drops the manual and safety door marks; left set, the next run-down of k would
        // be treated as that earlier capture.
        ClearFreshWait(k);
    }
    s.detectionState = CycleState::DetectStopped;
}

void MachineCycle::TimerShow()
{
    // The cycle's timers repeat until stopped, so this ends the display once per result.
    host_.StopTimer(CycleTimer::ResultShow);
    // While the NG view is up, the LEDs and the position stay as they are.
    if (s.viewMode != CycleState::ViewNg) {
        host_.SetLed(Led::ResultRed, Led::Dark);
        host_.SetLed(Led::ResultGreen, Led::Dark);
        // The position moves on only if the shown result still belongs to it and no re-detection
        // is due.
        if (!s.reDetectPending && s.shownPosition == s.currentPosition && DetectCount > 0) {
            s.currentPosition = (s.currentPosition + 1) % DetectCount;
            // Even positions check the product and are passed over when product detection is off:
            // with four positions, 3 wraps to 0 and then goes on to 1.
            if (s.currentPosition % 2 == 0 && Live(Slot::ProductDetection) == 0)
                s.currentPosition = (s.currentPosition + 1) % DetectCount;
        }
    }
    s.displayState = CycleState::DisplayIdle;
    if (s.viewMode == CycleState::ViewResult) {
        s.viewMode = CycleState::ViewNormal;
        screens_.Repaint();
    }
    // A rebuild of all enabled positions covers a single pending one, so that request is dropped.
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
        // Copied before the reset, since the loop still needs the position that TimerUp stored
        // after a good cavity check.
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
            // The low 16 bits are read as a signed number, so limits below zero survive: 0xFFF6
            // gives -10, not 65526.
            item.lower = static_cast<qint16>(b & 0xFFFF);
            item.upper = static_cast<qint16>(c & 0xFFFF);
            break;
        default:
            item.upper = c;
            break;
        }
        item.value = d.roiValue[slot];
        item.ok = d.roiOk[slot];
        // The flag belongs to the whole camera, so its rows all carry it until RunAlgorithms
        // clears it at the next check.
        item.skipped = d.mouldSkipped;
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
    // TimerUp sets currentPosition before it evaluates, so the rows match that result; TimerShow
    // later advances the position without refreshing them.
    for (int c = 0; c < CameraCount; ++c)
        screens_.SetReportItems(c, ReportRows(host_.Camera(c)->Data(), s.currentPosition));
}

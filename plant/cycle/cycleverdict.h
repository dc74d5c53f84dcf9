// The verdict after each evaluated position: the outputs in pulse and normal mode, the re-detection and
// the NG stop into the NG view and back, the Modbus verdicts, counting once per mould, the NG and OK
// pictures and their hand-over to the image saver, the result LEDs and the timed outputs.
#pragma once

#include "plant/cycle/cyclestate.h"

class CycleHost;
class CycleEditorScreens;
class CycleScreens;
class OperatorAlerts;

class CycleVerdict
{
public:
    // Output bit of each ROI output choice (N1, N2, N4..N10).
    static constexpr int RoiOutput[CycleState::OutputChoices] = {0, 1, 3, 4, 5, 6, 7, 8, 9};
    static constexpr int CountingPosition = 1;
    static constexpr int ResultShowMs = 2000;
    static constexpr int AlarmBlinkMs = 1000;

    CycleVerdict(CycleState &state, CycleHost &host, CycleScreens &screens, OperatorAlerts &alerts,
                 CycleEditorScreens &editor)
        : s(state), host_(host), screens_(screens), alerts_(alerts), editor_(editor)
    {
    }

    // Decides after an evaluation; `isClearNG` decides again without counting.
    void CheckNG(bool isClearNG = false);

    // Every camera's results OK, measured values and remaining delays cleared.
    void ResetRun();

    // Ends of the timed outputs.
    void OutTimerNotAllowClose();
    void OutTimerNotAllowThimble();
    void OutTimerOutNG();
    void AlarmReset();
    void Output4Timer(int timer);

    // "count.txt" into and out of the counters.
    void CountRead();
    void CountWrite();

    // The position pair index of the current position: product 0, cavity 1.
    int PairIndex() const;

private:
    void StopMachine(int f);
    void LeaveNgView(int f);
    void Count(int f);
    void Pictures(int f);
    void HandOver();
    int Live(int slot) const;

    CycleState &s;
    CycleHost &host_;
    CycleScreens &screens_;
    OperatorAlerts &alerts_;
    CycleEditorScreens &editor_;
};

// What the running plant needs of the screens, which only a screen can do: what the cycle shows (the
// verdict, the NG view, the editor for the check after re-sampling), the operator's alerts (warning boxes,
// the backlight) and the detection state on the start/stop button. The main window implements it; the
// cameras themselves are the plant's stations, and what the cycle decides on is the plant's state.
#pragma once

#include "plant/cycle/cyclescreens.h"
#include "plant/cycle/operatoralerts.h"

class PlantScreens : public CycleScreens, public OperatorAlerts
{
public:
    // A box the operator closes that does not hold the caller (start-up goes on behind it).
    virtual void ShowNotice(const QString &text) = 0;
    // The detection state changed: the start/stop button shows it at once.
    virtual void DetectionStateChanged() = 0;
};

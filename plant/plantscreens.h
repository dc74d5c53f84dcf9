// What the running plant shows on the screens, which only a screen can do: the verdict and the NG view
// (what the cycle shows) and the detection state on the start/stop button. The main window implements it;
// the operator's alerts and the editor's screens are interfaces of their own, the cameras themselves are
// the plant's stations, and what the cycle decides on is the plant's state.
#pragma once

#include "plant/cycle/cyclescreens.h"

class PlantScreens : public CycleScreens
{
public:
    // The detection state changed: the start/stop button shows it at once.
    virtual void DetectionStateChanged() = 0;
};

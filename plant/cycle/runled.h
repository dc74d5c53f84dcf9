// The run LED: the green light of LED 2 blinks once a second while detection runs and stays dark while
// it is stopped.
#pragma once

class RunLed
{
public:
    // One second's step for the detection state (3 stopped): writes GPIO line 2 and returns the level
    // written (0 lit, 1 dark). While running the level alternates, starting lit; the alternation is
    // process-wide and paused while stopped.
    static int Tick(int detectionState);
};

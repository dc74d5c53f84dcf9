// What the machine cycle shows on the screens, which only a screen can do: the verdict (a camera panel's
// report table, the window repainted) and the NG view after an NG stop, with its re-check. The plant's
// screens implement it; tests give a double that records what was shown.
#pragma once

#include "results/camerareportitem.h"

class CycleScreens
{
public:
    virtual ~CycleScreens() = default;

    // The verdict shown: a camera panel's report table, and the window repainted.
    virtual void SetReportItems(int camera, const CameraReportItems &items) = 0;
    virtual void Repaint() = 0;

    // The NG view after an NG stop (the view mode is already 2): camera selection, help and settings
    // wizard hidden, live source, the editor entered, panels, bottom bar and side menu; and back.
    virtual void EnterNgView() = 0;
    virtual void LeaveNgView() = 0;
    // The editor's re-check of the shown images: evaluates the position again and decides.
    virtual void ReCheckShown() = 0;
};

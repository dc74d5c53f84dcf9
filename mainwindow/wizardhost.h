// What the bottom bar, the side menu, the task ticker and the touch handling need of the main window:
// its widget, the detection state, the last cycle time, the IO port, the operator's actions and the
// refresh of the camera panels. The main window installs itself; until then a built-in host answers,
// so the bar and the menu also work on their own.
#pragma once

#include "core/system/hostslot.h"

class ControlPort;
class QWidget;

class WizardHost : public HostSlot<WizardHost>
{
public:
    // Detection states of the main window.
    enum { Running = 1, Training = 2, Stopped = 3 };

    WizardHost() = default;
    virtual ~WizardHost();
    WizardHost(const WizardHost &) = delete;
    WizardHost &operator=(const WizardHost &) = delete;

    // The main window itself (null for the built-in host).
    virtual QWidget *Window() const;
    // 1 running, 2 training, 3 stopped.
    virtual int DetectionState() const;
    // Duration of the last moulding cycle in tenths of a second.
    virtual int LastCycleTime() const;
    // The one IO port whose output changes repaint the lamps (null when there is none).
    virtual ControlPort *IoPort() const;

    // The operator's actions of the bar and the menu; the built-in host does nothing.
    virtual void SlotReTrain();
    virtual void SlotStartStop();
    virtual void SlotSystemPara();
    virtual void SlotAdjustArea();
    virtual void SlotShowStatisticsWidget();
    virtual void SlotTemperatureChart();
    // 1 cavity, 0 product.
    virtual void SlotManualTrig(int position);

    // Refreshes the run status in the title of every visible camera panel (the ticker's step).
    virtual void RefreshCameraPanels();
};

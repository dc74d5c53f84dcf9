// The bar's and menu's view of the main window, with a built-in stand-in until the main window installs
// itself.
#include "mainwindow/wizardhost.h"

WizardHost::~WizardHost()
{
    Forget(this);
}

QWidget *WizardHost::Window() const
{
    return nullptr;
}

int WizardHost::DetectionState() const
{
    return Stopped;
}

int WizardHost::LastCycleTime() const
{
    return 0;
}

ControlPort *WizardHost::IoPort() const
{
    return nullptr;
}

void WizardHost::SlotReTrain() {}
void WizardHost::SlotStartStop() {}
void WizardHost::SlotSystemPara() {}
void WizardHost::SlotAdjustArea() {}
void WizardHost::SlotShowStatisticsWidget() {}
void WizardHost::SlotTemperatureChart() {}
void WizardHost::SlotManualTrig(int position)
{
    (void)position;
}
void WizardHost::RefreshCameraPanels() {}

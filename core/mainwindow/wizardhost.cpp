// The bar's and menu's view of the main window, with a built-in stand-in until the main window installs
// itself.
#include "core/mainwindow/wizardhost.h"

namespace {
WizardHost *installedHost = nullptr;

WizardHost &BuiltInHost()
{
    static WizardHost host;
    return host;
}
}  // namespace

WizardHost::~WizardHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

WizardHost *WizardHost::Instance()
{
    return installedHost ? installedHost : &BuiltInHost();
}

WizardHost *WizardHost::Installed()
{
    return installedHost;
}

void WizardHost::Install(WizardHost *host)
{
    installedHost = host;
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

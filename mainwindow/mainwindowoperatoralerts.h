// The main window's way to get the operator's attention for the plant: the shared warning box, the
// warning boxes the operator closes, and the backlight with its screen-off timer.
#pragma once

#include "plant/cycle/operatoralerts.h"

class MoJuWizard;
struct WindowWidgets;

class MainWindowOperatorAlerts : public OperatorAlerts
{
public:
    MainWindowOperatorAlerts(MoJuWizard &window, WindowWidgets &widgets) : w_(window), ui_(widgets) {}

    void ShowWarning(const QString &text) override;
    void HideWarning() override;
    void WarnModal(const QString &text) override;
    void ShowNotice(const QString &text) override;
    bool BacklightOff() const override;
    void WakeScreen() override;

private:
    MoJuWizard &w_;
    WindowWidgets &ui_;
};

// How the running plant gets the operator's attention: the shared warning box shown without blocking,
// a warning box the operator closes (holding the caller or not), and the backlight woken for an NG. The plant's screens implement it;
// tests give a double that records what was told.
#pragma once

#include <QString>

class OperatorAlerts
{
public:
    virtual ~OperatorAlerts() = default;

    // The shared warning box, shown without blocking, and a warning box the operator closes.
    virtual void ShowWarning(const QString &text) = 0;
    virtual void HideWarning() = 0;
    virtual void WarnModal(const QString &text) = 0;
    // A box the operator closes that does not hold the caller (start-up goes on behind it).
    virtual void ShowNotice(const QString &text) = 0;
    // The backlight, switched off by inactivity; waking it restarts the screen-off timer.
    virtual bool BacklightOff() const = 0;
    virtual void WakeScreen() = 0;
};

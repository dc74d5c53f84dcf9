// Logout and screen-off after a time without touches.
#include "mainwindow/inactivitytimers.h"

#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "widgets/kithost.h"

namespace {
InactivityTimers *current = nullptr;

// Restarts `timer` with `slot` seconds of the live record; 0 (or no record) leaves it as it is.
void RestartFromSlot(QTimer *timer, int slot)
{
    if (!SysParamLive)
        return;
    const int seconds = SysParamLive->slot[slot];
    if (seconds > 0)
        timer->start(seconds * 1000);
}
}  // namespace

InactivityTimers::InactivityTimers(QObject *parent)
    : QObject(parent), logout_(new QTimer(this)), screenOff_(new QTimer(this))
{
    connect(logout_, &QTimer::timeout, this, &InactivityTimers::TimerLogout);
    connect(screenOff_, &QTimer::timeout, this, &InactivityTimers::TimerLCD);
    current = this;
}

InactivityTimers::~InactivityTimers()
{
    if (current == this)
        current = nullptr;
}

InactivityTimers *InactivityTimers::Current()
{
    return current;
}

bool InactivityTimers::OnPress()
{
    if (current)
        current->Restart();
    if (!BacklightOff)
        return false;
    // Consumed even when the switch could not be written: the screen is still dark, and a touch on
    // buttons the operator cannot see must not act.
    SetBacklight(1);
    return true;
}

void InactivityTimers::Restart()
{
    RestartFromSlot(logout_, Slot::LogoutSeconds);
    RestartFromSlot(screenOff_, Slot::ScreenOffSeconds);
}

void InactivityTimers::StartScreenOff()
{
    RestartFromSlot(screenOff_, Slot::ScreenOffSeconds);
}

void InactivityTimers::TimerLogout()
{
    logout_->stop();
    KitHost::Instance()->SetAccessLevel(0);
}

void InactivityTimers::TimerLCD()
{
    screenOff_->stop();
    SetBacklight(0);
}

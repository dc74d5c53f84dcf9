// Logout and screen-off after a time without touches.
#include "mainwindow/inactivitytimers.h"

#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "widgets/kithost.h"

namespace {
InactivityTimers *current = nullptr;

// The live record's `slot` seconds; 0 (never) without a record.
int SecondsOf(int slot)
{
    return SysParamLive ? SysParamLive->slot[slot] : 0;
}

// Restarts `timer` with `slot` seconds of the live record; a time of 0 (never) stops it, so a time the
// operator has just set to 0 does not run out once more with the old one.
void RestartFromSlot(QTimer *timer, int slot)
{
    if (!SysParamLive)
        return;
    const int seconds = SecondsOf(slot);
    if (seconds > 0)
        timer->start(seconds * 1000);
    else
        timer->stop();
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
    // A time set to never since the timer started acts no more.
    if (SecondsOf(Slot::LogoutSeconds) <= 0)
        return;
    KitHost::Instance()->SetAccessLevel(0);
}

void InactivityTimers::TimerLCD()
{
    screenOff_->stop();
    if (SecondsOf(Slot::ScreenOffSeconds) <= 0)
        return;
    SetBacklight(0);
}

// Main window: the slots of its own timers (access, screen-off, hint) and the side menu's manual capture.
#include "mainwindow/mojuwizard.h"

#include <QTimer>

#include "plant/cycle/machinecycle.h"
#include "mainwindow/inactivitytimers.h"

namespace {
constexpr int HintMs = 3000;
}  // namespace

void MoJuWizard::TimerLogout()
{
    inactivity->TimerLogout();
}

void MoJuWizard::TimerLCD()
{
    inactivity->TimerLCD();
}

void MoJuWizard::SlotDrawHint()
{
    hintTimer->stop();
    update();
}

void MoJuWizard::RestartHintTimer()
{
    if (hintTimer)
        hintTimer->start(HintMs);
}

void MoJuWizard::SlotManualTrig(int position)
{
    plant_->cycle()->SlotManualTrig(position);
}

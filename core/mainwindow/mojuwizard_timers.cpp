// Main window: the cycle and output timers, and the slots they and the screen-off and run-LED timers call.
#include "core/mainwindow/mojuwizard.h"

#include <QTimer>

#include "core/cycle/cyclehost.h"
#include "core/cycle/machinecycle.h"
#include "core/cycle/runled.h"
#include "core/mainwindow/inactivitytimers.h"

namespace {
constexpr int DelayTickMs = 100;
constexpr int HintMs = 3000;
}  // namespace

void MoJuWizard::CreateCycleTimers()
{
    runTimer = new QTimer(this);
    runTimer->setSingleShot(true);
    connect(runTimer, &QTimer::timeout, this, &MoJuWizard::Run);
    inputTimeoutTimer = new QTimer(this);
    connect(inputTimeoutTimer, &QTimer::timeout, this, &MoJuWizard::InCheck);
    hintTimer = new QTimer(this);
    connect(hintTimer, &QTimer::timeout, this, &MoJuWizard::SlotDrawHint);
    for (int k = 0; k < MaxPositions; ++k) {
        delayTimers[k] = new QTimer(this);
        delayTimers[k]->setInterval(DelayTickMs);
        connect(delayTimers[k], &QTimer::timeout, this, [this, k] { TimerUp(k); });
    }
}

void MoJuWizard::CreateOutputTimers()
{
    resultTimer = new QTimer(this);
    connect(resultTimer, &QTimer::timeout, this, &MoJuWizard::TimerShow);
    ngOutTimer = new QTimer(this);
    connect(ngOutTimer, &QTimer::timeout, this, &MoJuWizard::OutTimerOutNG);
    notAllowCloseTimer = new QTimer(this);
    connect(notAllowCloseTimer, &QTimer::timeout, this, &MoJuWizard::OutTimerNotAllowClose);
    notAllowEjectorTimer = new QTimer(this);
    connect(notAllowEjectorTimer, &QTimer::timeout, this, &MoJuWizard::OutTimerNotAllowThimble);
    // Inputs 3 and 4 use the first two output-4 timers.
    for (int i = 0; i < 8; ++i) {
        output4Timers[i] = new QTimer(this);
        if (i < 2)
            connect(output4Timers[i], &QTimer::timeout, this, [this, i] { cycle_->OnTimer(CycleTimer::Output4First + i); });
    }
    alarmResetTimer = new QTimer(this);
    alarmResetTimer->setSingleShot(true);
    connect(alarmResetTimer, &QTimer::timeout, this, [this] { cycle_->OnTimer(CycleTimer::AlarmReset); });
}

// ---- Access, screen-off and run LED ----

void MoJuWizard::TimerLogout()
{
    inactivity->TimerLogout();
}

void MoJuWizard::TimerLCD()
{
    inactivity->TimerLCD();
}

void MoJuWizard::SlotFPS()
{
    RunLed::Tick(detectionState);
}

// ---- Machine cycle ----

void MoJuWizard::Run() { cycle_->Run(); }

void MoJuWizard::TimerCheckInput0() { cycle_->TimerCheckInput(0); }
void MoJuWizard::TimerCheckInput1() { cycle_->TimerCheckInput(1); }
void MoJuWizard::TimerCheckInput2() { cycle_->TimerCheckInput(2); }
void MoJuWizard::TimerCheckInput3() { cycle_->TimerCheckInput(3); }
void MoJuWizard::TimerCheckInput4() { cycle_->TimerCheckInput(4); }
void MoJuWizard::TimerCheckInput5() { cycle_->TimerCheckInput(5); }
void MoJuWizard::TimerCheckInput6() { cycle_->TimerCheckInput(6); }
void MoJuWizard::TimerCheckInput7() { cycle_->TimerCheckInput(7); }

void MoJuWizard::ResetRun() { cycle_->ResetRun(); }

void MoJuWizard::RunAlgorithm(int camera, int detect) { cycle_->RunAlgorithm(camera, detect); }

void MoJuWizard::ReCheck() { cycle_->ReCheck(); }

void MoJuWizard::InCheck() { cycle_->InCheck(); }

void MoJuWizard::TimerUp(int value) { cycle_->TimerUp(value); }

void MoJuWizard::CheckNG(bool isClearNG) { cycle_->CheckNG(isClearNG); }

void MoJuWizard::CheckNG() { CheckNG(false); }

void MoJuWizard::TimerShow() { cycle_->TimerShow(); }

void MoJuWizard::SlotDrawHint()
{
    hintTimer->stop();
    update();
}

void MoJuWizard::OutTimerOutNG() { cycle_->verdict().OutTimerOutNG(); }

void MoJuWizard::OutTimerNotAllowClose() { cycle_->verdict().OutTimerNotAllowClose(); }

void MoJuWizard::OutTimerNotAllowThimble() { cycle_->verdict().OutTimerNotAllowThimble(); }

void MoJuWizard::SlotManualTrig(int position) { cycle_->SlotManualTrig(position); }

void MoJuWizard::CountRead() { cycle_->verdict().CountRead(); }

void MoJuWizard::CountWrite() { cycle_->verdict().CountWrite(); }

void MoJuWizard::RestartHintTimer()
{
    if (hintTimer)
        hintTimer->start(HintMs);
}

// Main window: the hint timer of the views and the side menu's manual capture.
#include "mainwindow/mojuwizard.h"

#include <QTimer>

#include "plant/cycle/machinecycle.h"

namespace {
constexpr int HintMs = 3000;
}  // namespace

void MoJuWizard::SlotDrawHint()
{
    hintTimer_->stop();
    update();
}

void MoJuWizard::RestartHintTimer()
{
    if (hintTimer_)
        hintTimer_->start(HintMs);
}

void MoJuWizard::SlotManualTrig(int position)
{
    plant_->cycle()->SlotManualTrig(position);
}

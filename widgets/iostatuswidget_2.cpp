// The IO lamp strip.
#include "widgets/iostatuswidget_2.h"

#include <QHBoxLayout>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "widgets/iowidget_item.h"
#include "widgets/kithost.h"

namespace {
constexpr int LampCount = 10;
// Lamps below this index take their names from the label tables, the others a number counted from
// 1: index 5 shows I-6 and O-6.
constexpr int NamedLamps = 5;
}

// Builds both rows of lamps, then starts the polling with a 1 ms shot. Poll() reads the lamps and
// arms the timer again itself, so the first reading comes from the event loop, after the
// constructor has returned.
IOStatusWidget_2::IOStatusWidget_2(QWidget *parent) : QWidget(parent), timer_(new QTimer(this))
{
    // Outputs 6 to 10 are wired only when the product NG pulses the ROI outputs.
    const bool extraOutputs = SysParamLive && SysParamLive->slot[Slot::ProductNgEjectorPulse] != 0;
    auto *inputRow = new QHBoxLayout;
    auto *outputRow = new QHBoxLayout;
    for (auto *row : {inputRow, outputRow}) {
        row->setSpacing(3);
        row->setContentsMargins(0, 0, 0, 0);
    }
    for (int i = 0; i < LampCount; ++i) {
        auto *input = new IOWidget_Item(i, true, this);
        auto *output = new IOWidget_Item(i, false, this);
        if (i < NamedLamps) {
            input->setText(IoInputLabels[i]);
            output->setText(IoOutputLabels[i]);
        } else {
            input->setText(QStringLiteral("I-%1").arg(i + 1));
            output->setText(QStringLiteral("O-%1").arg(i + 1));
            // Hidden lamps are still created and listed, so UpdateLamps can run over all indices
            // without asking which are shown.
            input->hide();
            output->setVisible(extraOutputs);
        }
        inputRow->addWidget(input);
        outputRow->addWidget(output);
        // The place in the list is the signal's index, which UpdateLamps relies on; keep the order
        // of appending.
        inputs_.append(input);
        outputs_.append(output);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(inputRow);
    layout->addLayout(outputRow);

    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &IOStatusWidget_2::Poll);
    timer_->start(1);
}

void IOStatusWidget_2::UpdateLamps()
{
    const KitHost *host = KitHost::Instance();
    for (int i = 0; i < LampCount; ++i) {
        // The first argument picks the direction: false reads an input, true an output.
        const bool in = host->GetIO(false, i);
        if (inputs_[i]->lit() != in) {
            // setLit only stores the state, so the repaint has to be asked for separately.
            inputs_[i]->setLit(in);
            inputs_[i]->update();
        }
        const bool out = host->GetIO(true, i);
        if (outputs_[i]->lit() != out) {
            outputs_[i]->setLit(out);
            outputs_[i]->update();
        }
    }
}

void IOStatusWidget_2::Poll()
{
    UpdateLamps();
    // Armed only after the reading is done, so a slow pass delays the next one instead of piling
    // up timeouts.
    timer_->start(20);
}

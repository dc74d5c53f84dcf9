// Input-output tab.
#include "settings/dialog/inputoutputparamwidget.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/settingslayout.h"
#include "settings/dialog/settingrows.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

namespace {
// The gap between two switches of the long column where none takes two lines.
constexpr int SwitchSpacing = 20;
}  // namespace

InputOutputParamWidget::InputOutputParamWidget(QWidget *dialog)
    : TabParamWidget(dialog), controls_(SettingRows::InputOutput())
{
    const QList<QWidget *> timing = controls_.Build(SettingRows::IoTiming, this);
    controls_.Build(SettingRows::IoStates, this);
    const QList<const SettingRow *> states = controls_.rows(SettingRows::IoStates);

    auto *left = new QVBoxLayout;
    left->setSpacing(17);
    left->addWidget(SettingsLayout::Heading(TextRow(219), this));
    for (QWidget *field : timing)
        left->addWidget(field);
    left->addWidget(SettingsLayout::Heading(TextRow(219), this));
    // The state combos go in pairs, a stretch between the halves; each half's combos stand in one column,
    // their labels beside them, whatever each label's width.
    auto *pairs = new QGridLayout;
    pairs->setContentsMargins(60, 0, 0, 0);
    pairs->setVerticalSpacing(17);
    pairs->setColumnStretch(2, 1);
    for (int i = 0; i < states.size(); ++i) {
        auto *label = new QLabel(states[i]->caption.text(), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pairs->addWidget(label, i / 2, (i % 2) * 3);
        pairs->addWidget(controls_.control(states[i]), i / 2, (i % 2) * 3 + 1);
    }
    left->addLayout(pairs);
    left->addStretch();

    auto *first = new QVBoxLayout;
    first->setSpacing(SwitchSpacing);
    first->setContentsMargins(40, 0, 0, 0);
    for (QWidget *control : controls_.Build(SettingRows::IoSwitches, this)) {
        if (auto *box = qobject_cast<CheckBox *>(control))
            columnSwitches_ << box;
        first->addWidget(control);
    }
    switchColumn_ = first;
    auto *second = new QVBoxLayout;
    // The short column takes two lines for a long caption, leaving the long one its room.
    for (QWidget *control : controls_.Build(SettingRows::IoSecondSwitches, this)) {
        if (auto *box = qobject_cast<CheckBox *>(control))
            box->SetTwoLines(true);
        second->addWidget(control);
    }
    second->addStretch();
    auto *switchColumns = new QHBoxLayout;
    switchColumns->setSpacing(20);
    switchColumns->addLayout(first);
    switchColumns->addLayout(second);

    controls_.Build(SettingRows::IoModeRow, this);
    controls_.Build(SettingRows::IoPortRow, this);
    ioMode_ = controls_.combo(Slot::IoModeChosen);
    side_ = controls_.combo(Slot::IoSubMode);
    port_ = controls_.combo(Slot::SerialPortIndex);
    const QString modeText = controls_.rows(SettingRows::IoModeRow).first()->caption.text();
    const QString portText = controls_.rows(SettingRows::IoPortRow).first()->caption.text();
    QList<QLabel *> rowLabels;
    auto label150 = [this, &rowLabels](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFixedSize(150, 50);
        rowLabels << l;
        return l;
    };
    auto *modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(40, 0, 0, 0);
    modeRow->addWidget(label150(modeText));
    modeRow->addWidget(ioMode_);
    modeRow->addWidget(side_);
    modeRow->addStretch();
    auto *portRow = new QHBoxLayout;
    portRow->setContentsMargins(40, 0, 0, 0);
    portRow->addWidget(label150(portText));
    portRow->addWidget(port_);
    portRow->addStretch();

    auto *right = new QVBoxLayout;
    right->addWidget(SettingsLayout::Heading(tr("参数开关"), this));
    right->addLayout(switchColumns);
    right->addWidget(SettingsLayout::Heading(tr("参数调整"), this));
    right->addLayout(modeRow);
    right->addLayout(portRow);
    right->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(20);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    rowLabels_ = rowLabels;

    connect(ioMode_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { side_->setVisible(i == 1 || i == 2); });
}

void InputOutputParamWidget::showEvent(QShowEvent *event)
{
    // The mode and port labels share one width, at least their own and as wide as the longer text at the
    // tab's size (known once shown), so neither is drawn smaller than the other and their combos stand in
    // line.
    int width = 150;
    for (QLabel *label : rowLabels_)
        width = qMax(width, label->fontMetrics().horizontalAdvance(label->text()) + 4);
    for (QLabel *label : rowLabels_)
        label->setFixedWidth(width);
    // The tab is laid out at its size by now, so each switch shows what its width lets it.
    FitSwitchColumn();
    TabParamWidget::showEvent(event);
}

void InputOutputParamWidget::FitSwitchColumn()
{
    for (CheckBox *box : columnSwitches_)
        box->SetTwoLines(false);
    switchColumn_->setSpacing(SwitchSpacing);
    layout()->activate();
    // The height the tab leaves the column; where it is short, each switch is squeezed to its letters.
    const int available = switchColumn_->geometry().height();
    bool twoLines = false;
    for (CheckBox *box : columnSwitches_) {
        const int size = QFontInfo(box->font()).pixelSize();
        if (QFontInfo(CaptionFit::ShownBy(box).font).pixelSize() >= CaptionFit::NearSize(size))
            continue;
        box->SetTwoLines(true);
        twoLines = true;
    }
    if (!twoLines || columnSwitches_.size() < 2)
        return;
    // Squeezed, the layout takes from the tallest first: the gaps give up what the column lacks instead,
    // so every switch has its full height.
    int heights = 0;
    for (const CheckBox *box : columnSwitches_)
        heights += box->sizeHint().height();
    const int gaps = columnSwitches_.size() - 1;
    switchColumn_->setSpacing(qBound(0, (available - heights) / gaps, SwitchSpacing));
    layout()->activate();
}

void InputOutputParamWidget::LoadFromRecord()
{
    controls_.Load(*SysParamEdit);
    side_->setVisible(ioMode_->currentIndex() == 1 || ioMode_->currentIndex() == 2);
}

void InputOutputParamWidget::StoreToRecord()
{
    SysParam &r = *SysParamEdit;
    controls_.Store(r);
    // Output 5's state stands for outputs 5 to 10.
    for (int bit = 5; bit < 10; ++bit)
        r.slot[Slot::OutputPolarity0 + bit] = r.slot[Slot::OutputPolarity0 + 4];
}

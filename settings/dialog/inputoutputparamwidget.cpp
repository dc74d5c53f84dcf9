// Input-output tab.
#include "settings/dialog/inputoutputparamwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/settingslayout.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

namespace {
const int FieldSlots[6] = {146, 144, 145, 207, 147, 148};
const int ComboSlots[7] = {153, 173, 108, 109, 110, 111, 112};
const int SwitchSlots[13] = {128, 130, 151, 152, 156, 154, 155, 170, 164, 157, 158, 159, 160};
}  // namespace

InputOutputParamWidget::InputOutputParamWidget(QWidget *dialog) : TabParamWidget(dialog)
{
    const QString s = TextRow(540);
    fields_[0] = new EditBox(0, 10000, this, TextRow(336), s, 2, 1);
    fields_[1] = new EditBox(0, 1000, this, TextRow(168), s, 2, 10);
    fields_[2] = new EditBox(0, 1000, this, TextRow(169), s, 2, 10);
    fields_[3] = new EditBox(0, 100, this, TextRow(166), s, 2, 10);
    fields_[4] = new EditBox(0, 100, this, TextRow(524), s, 2, 10);
    fields_[5] = new EditBox(0, 100, this, tr("报警时长"), s, 2, 10);

    const QStringList states = {TextRow(204), TextRow(211)};
    combos_[0] = SettingsLayout::Combo({TextRow(455), TextRow(404), TextRow(405), TextRow(406)}, this);
    combos_[1] = SettingsLayout::Combo({TextRow(455), TextRow(407), TextRow(408), TextRow(409)}, this);
    for (int i = 2; i < 7; ++i)
        combos_[i] = SettingsLayout::Combo(states, this);
    const QString comboLabels[7] = {TextRow(203), TextRow(334), TextRow(273), TextRow(274),
                                    TextRow(275), TextRow(281), TextRow(496).arg(5)};

    auto *left = new QVBoxLayout;
    left->setSpacing(17);
    left->addWidget(SettingsLayout::Heading(TextRow(219), this));
    for (EditBox *f : fields_)
        left->addWidget(f);
    left->addWidget(SettingsLayout::Heading(TextRow(219), this));
    const int margins[4] = {60, 48, 60, 47};
    for (int pair = 0; pair < 4; ++pair) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(margins[pair], 0, 0, 0);
        for (int i = pair * 2; i < pair * 2 + 2 && i < 7; ++i) {
            row->addWidget(new QLabel(comboLabels[i], this));
            row->addWidget(combos_[i]);
            if (i == pair * 2)
                row->addStretch();
        }
        left->addLayout(row);
    }
    left->addStretch();

    const QString switchTexts[13] = {TextRow(179), TextRow(178), TextRow(192), TextRow(190), TextRow(202),
                                     TextRow(193), TextRow(513), TextRow(265), TextRow(195), TextRow(515),
                                     TextRow(562), tr("检测信号分离"), tr("温度检测报警不停机")};
    auto *first = new QVBoxLayout;
    first->setSpacing(20);
    first->setContentsMargins(40, 0, 0, 0);
    auto *second = new QVBoxLayout;
    for (int i = 0; i < 13; ++i) {
        switches_[i] = new CheckBox(this, switchTexts[i]);
        (i < 11 ? first : second)->addWidget(switches_[i]);
    }
    second->addStretch();
    auto *switchColumns = new QHBoxLayout;
    switchColumns->setSpacing(20);
    switchColumns->addLayout(first);
    switchColumns->addLayout(second);

    ioMode_ = SettingsLayout::Combo({tr("  标准"), tr(" 双色机"), tr(" 转盘机")}, this);
    side_ = SettingsLayout::Combo({TextRow(376), TextRow(377), TextRow(383)}, this);
    port_ = SettingsLayout::Combo({}, this);
    for (int i = 0; i < 9; ++i)
        port_->addItem(QStringLiteral("  COM%1").arg(i + 1), i);
    auto label150 = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFixedSize(150, 50);
        return l;
    };
    auto *modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(40, 0, 0, 0);
    modeRow->addWidget(label150(tr("系统功能")));
    modeRow->addWidget(ioMode_);
    modeRow->addWidget(side_);
    modeRow->addStretch();
    auto *portRow = new QHBoxLayout;
    portRow->setContentsMargins(40, 0, 0, 0);
    portRow->addWidget(label150(tr("通讯端口")));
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

    connect(ioMode_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { side_->setVisible(i == 1 || i == 2); });
}

EditBox *InputOutputParamWidget::field(int slot) const
{
    for (int i = 0; i < 6; ++i) {
        if (FieldSlots[i] == slot)
            return fields_[i];
    }
    return nullptr;
}

ComboBox *InputOutputParamWidget::combo(int slot) const
{
    for (int i = 0; i < 7; ++i) {
        if (ComboSlots[i] == slot)
            return combos_[i];
    }
    return nullptr;
}

CheckBox *InputOutputParamWidget::switchFor(int slot) const
{
    for (int i = 0; i < 13; ++i) {
        if (SwitchSlots[i] == slot)
            return switches_[i];
    }
    return nullptr;
}

void InputOutputParamWidget::LoadFromRecord()
{
    const SysParam &r = *SysParamEdit;
    for (int i = 0; i < 6; ++i)
        fields_[i]->setValue(r.slot[FieldSlots[i]]);
    for (int i = 0; i < 7; ++i)
        SettingsLayout::SelectValue(combos_[i], r.slot[ComboSlots[i]]);
    for (int i = 0; i < 13; ++i)
        switches_[i]->setChecked(r.slot[SwitchSlots[i]] != 0);
    SettingsLayout::SelectValue(ioMode_, r.slot[Slot::IoModeChosen]);
    SettingsLayout::SelectValue(side_, r.slot[Slot::IoSubMode]);
    side_->setVisible(ioMode_->currentIndex() == 1 || ioMode_->currentIndex() == 2);
    SettingsLayout::SelectValue(port_, r.slot[Slot::SerialPortIndex]);
}

void InputOutputParamWidget::StoreToRecord()
{
    SysParam &r = *SysParamEdit;
    for (int i = 0; i < 6; ++i)
        r.slot[FieldSlots[i]] = fields_[i]->value();
    for (int i = 0; i < 7; ++i)
        r.slot[ComboSlots[i]] = combos_[i]->currentData().toInt();
    for (int s = 113; s <= 117; ++s)
        r.slot[s] = r.slot[112];
    for (int i = 0; i < 13; ++i)
        r.slot[SwitchSlots[i]] = switches_[i]->isChecked() ? 1 : 0;
    r.slot[Slot::IoModeChosen] = ioMode_->currentData().toInt();
    r.slot[Slot::IoSubMode] = side_->currentData().toInt();
    r.slot[Slot::SerialPortIndex] = port_->currentData().toInt();
}

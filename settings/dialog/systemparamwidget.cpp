// System tab: fields and switches of the working record, counters, language and power.
#include "settings/dialog/systemparamwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/dialog/systemparamdialog.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

namespace {
const int FieldSlots[7] = {72, 73, 356, 357, 143, 149, 150};
const int SwitchSlots[6] = {133, 118, 129, 127, 131, 132};
}  // namespace

SystemParamWidget::SystemParamWidget(SystemParamDialog *dialog) : TabParamWidget(dialog), dialog_(dialog)
{
    const QString s = tr("秒");
    fields_[0] = new EditBox(0, 10000, this, tr("成品延時"), s, 2, 10);
    fields_[1] = new EditBox(0, 10000, this, tr("模腔延时"), s, 2, 10);
    fields_[2] = new EditBox(0, 10000, this, tr("一次延时"), s, 2, 10);
    fields_[3] = new EditBox(0, 10000, this, tr("二次延时"), s, 2, 10);
    fields_[4] = new EditBox(0, 10, this, tr("模腔重检"));
    fields_[5] = new EditBox(1, 10, this, tr("过滤尺寸"));
    fields_[6] = new EditBox(0, 1000, this, tr("报警面积"));

    auto *left = new QVBoxLayout;
    left->setSpacing(20);
    left->addWidget(SettingsLayout::Heading(tr("延时参数"), this));
    for (int i = 0; i < 4; ++i)
        left->addWidget(fields_[i]);
    left->addWidget(SettingsLayout::Heading(tr("NG时自动重检次数"), this));
    left->addWidget(fields_[4]);
    left->addWidget(SettingsLayout::Heading(tr("功能设置"), this));
    left->addWidget(fields_[5]);
    left->addWidget(fields_[6]);
    left->addStretch();

    const QString switchTexts[6] = {tr("启用成品检测"), tr("半自动"), tr("运动矫正"), tr("模腔参数同步成品参数"),
                                    tr("启用密码保护"), tr("模板自动更新")};
    auto *switchColumn = new QVBoxLayout;
    switchColumn->setSpacing(30);
    switchColumn->setContentsMargins(40, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        switches_[i] = new CheckBox(this, switchTexts[i]);
        switchColumn->addWidget(switches_[i]);
    }

    reset_ = new ColorButton(tr("清零"), this, 0);
    reset_->setFixedSize(150, 50);
    auto *resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(40, 0, 0, 0);
    resetRow->addWidget(new QLabel(tr("计数清零"), this));
    resetRow->addWidget(reset_);
    resetRow->addStretch();

    language_ = SettingsLayout::Combo({QStringLiteral("简体中文"), QStringLiteral("English"),
                                       QStringLiteral("繁體中文"), QStringLiteral("日文")},
                                      this);
    auto *languageRow = new QHBoxLayout;
    languageRow->setContentsMargins(40, 0, 20, 0);
    languageRow->addWidget(new QLabel(tr("系统语言"), this));
    languageRow->addWidget(language_);
    languageRow->addStretch();

    power_ = new ColorButton(tr("关闭电源"), this, 1);
    power_->setFixedSize(150, 50);
    auto *powerRow = new QHBoxLayout;
    powerRow->setContentsMargins(40, 0, 0, 0);
    powerRow->addWidget(new QLabel(tr("电源管理"), this));
    powerRow->addWidget(power_);
    powerRow->addStretch();

    auto *right = new QVBoxLayout;
    right->addWidget(SettingsLayout::Heading(tr("参数开关"), this));
    right->addLayout(switchColumn);
    right->addWidget(SettingsLayout::Heading(tr("参数管理"), this));
    right->addLayout(resetRow);
    right->addStretch();
    right->addLayout(languageRow);
    right->addSpacing(20);
    right->addLayout(powerRow);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(20);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(reset_, &QPushButton::clicked, this, &SystemParamWidget::SlotResetCounters);
    connect(power_, &QPushButton::clicked, dialog_, &SystemParamDialog::ShutDown);
    connect(language_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SystemParamWidget::SlotLanguage);
}

EditBox *SystemParamWidget::field(int slot) const
{
    for (int i = 0; i < 7; ++i) {
        if (FieldSlots[i] == slot)
            return fields_[i];
    }
    return nullptr;
}

CheckBox *SystemParamWidget::switchFor(int slot) const
{
    for (int i = 0; i < 6; ++i) {
        if (SwitchSlots[i] == slot)
            return switches_[i];
    }
    return nullptr;
}

void SystemParamWidget::LoadFromRecord()
{
    const SysParam &r = *SysParamEdit;
    for (int i = 0; i < 7; ++i)
        fields_[i]->setValue(r.slot[FieldSlots[i]]);
    for (int i = 0; i < 6; ++i) {
        const int slot = SwitchSlots[i];
        const int value = r.slot[slot];
        switches_[i]->setChecked(slot == Slot::MotionCorrection ? value + 1 != 0 : value != 0);
    }
    const bool blocked = language_->blockSignals(true);
    language_->setCurrentIndex(LanguageIndex);
    language_->blockSignals(blocked);
}

void SystemParamWidget::StoreToRecord()
{
    SysParam &r = *SysParamEdit;
    for (int i = 0; i < 7; ++i)
        r.slot[FieldSlots[i]] = fields_[i]->value();
    for (int i = 0; i < 6; ++i) {
        const int slot = SwitchSlots[i];
        const int ticked = switches_[i]->isChecked() ? 1 : 0;
        r.slot[slot] = slot == Slot::MotionCorrection ? ticked - 1 : ticked;
    }
}

void SystemParamWidget::SlotResetCounters()
{
    if (!SettingsMaintenance::Ask(tr("确定要清零计数吗？")))
        return;
    SettingsHost *host = SettingsHost::Instance();
    host->InsertRecord(tr("检测计数已被清零"));
    host->ClearCounters(true);
}

void SystemParamWidget::SlotLanguage(int index)
{
    SettingsMaintenance::ChangeLanguage(index, [this] { dialog_->acceptDialog(); });
}

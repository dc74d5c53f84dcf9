// System tab: fields and switches of the working record, counters, language and power.
#include "settings/dialog/systemparamwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/languages.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/dialog/settingrows.h"
#include "settings/dialog/systemparamdialog.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

// Lays out the system tab and ties its controls to the working record. The fields and switches
// come from the System() row table through controls_, which builds them by group and later loads
// and stores them together. The counter reset, language and power controls stand outside that
// table: they act at once through SettingsMaintenance, the host or the dialog instead of waiting
// for the apply.
SystemParamWidget::SystemParamWidget(SystemParamDialog *dialog)
    : TabParamWidget(dialog), dialog_(dialog), controls_(SettingRows::System())
{
    const QList<QWidget *> delays = controls_.Build(SettingRows::SystemDelays, this);
    const QList<QWidget *> reCheck = controls_.Build(SettingRows::SystemReCheck, this);
    const QList<QWidget *> functions = controls_.Build(SettingRows::SystemFunctions, this);

    auto *left = new QVBoxLayout;
    left->setSpacing(20);
    // The struct refers to the lists above instead of copying them, so they must outlive the loop.
    // QT_TR_NOOP only marks the headings for translation; tr() looks them up when they are used.
    const struct { const char *heading; const QList<QWidget *> &fields; } groups[] = {
        {QT_TR_NOOP("延时参数"), delays}, {QT_TR_NOOP("NG时自动重检次数"), reCheck}, {QT_TR_NOOP("功能设置"), functions}};
    for (const auto &group : groups) {
        left->addWidget(SettingsLayout::Heading(tr(group.heading), this));
        for (QWidget *field : group.fields)
            left->addWidget(field);
    }
    left->addStretch();

    auto *switchColumn = new QVBoxLayout;
    switchColumn->setSpacing(30);
    switchColumn->setContentsMargins(40, 0, 0, 0);
    for (QWidget *control : controls_.Build(SettingRows::SystemSwitches, this))
        switchColumn->addWidget(control);

    reset_ = new ColorButton(tr("清零"), this, 0);
    reset_->setFixedSize(150, 50);
    auto *resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(40, 0, 0, 0);
    resetRow->addWidget(new QLabel(tr("计数清零"), this));
    resetRow->addWidget(reset_);
    resetRow->addStretch();

    QStringList languages;
    // The text table is stored row by row with TextLanguages entries each, so NameRow *
    // TextLanguages + l is language l's entry in the name row. The combo index is therefore the
    // language index, which LoadFromRecord() and SlotLanguage() rely on.
    for (int l = 0; l < Languages::Count; ++l)
        languages << TextTable[Languages::NameRow * TextLanguages + l];
    language_ = SettingsLayout::Combo(languages, this);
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
    // Goes to the dialog rather than a slot here, because shutting down may need to confirm all
    // the tabs and not just this one.
    connect(power_, &QPushButton::clicked, dialog_, &SystemParamDialog::ShutDown);
    connect(language_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SystemParamWidget::SlotLanguage);
}

void SystemParamWidget::LoadFromRecord()
{
    controls_.Load(*SysParamEdit);
    // Setting the index would otherwise emit currentIndexChanged and run SlotLanguage() as if the
    // operator had chosen a language. The earlier blocking state is put back afterwards.
    const bool blocked = language_->blockSignals(true);
    language_->setCurrentIndex(LanguageIndex);
    language_->blockSignals(blocked);
}

// The language is not stored here; it changes only through SlotLanguage().
void SystemParamWidget::StoreToRecord()
{
    controls_.Store(*SysParamEdit);
}

// Nothing is logged or cleared unless the operator agrees. This takes effect immediately, so
// closing the dialog afterwards does not bring the counts back.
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
    // The callback lets the language change confirm the whole dialog, storing and applying the
    // edits of the other tabs too. On success nothing more is done here.
    if (SettingsMaintenance::ChangeLanguage(index, [this] { dialog_->acceptDialog(); }))
        return;
    // Not changed: the choice shows the language in use again.
    const QSignalBlocker blocker(language_);
    language_->setCurrentIndex(LanguageIndex);
}

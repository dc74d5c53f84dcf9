// Settings wizard: the IO screens' doors and the apply of what they wrote, until the pages exist.
#include "settings/wizardparawidget.h"

#include <QLabel>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/wizardapply.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"
#include "settings/iowidget.h"
#include "settings/settingshost.h"
#include "widgets/colorbutton.h"
#include "widgets/kitglobals.h"

WizardParaWidget::WizardParaWidget(QWidget *parent) : QWidget(parent)
{
    setGeometry(ScreenWidth / 2 - 900, ScreenHeight / 2 - 475, 1800, 950);
    auto *title = new QLabel(tr("参数设置向导"), this);
    title->setGeometry(0, 0, 1800, 50);
    title->setAlignment(Qt::AlignCenter);
    auto *stepsButton = new ColorButton(TextRow(499), this, 0);
    stepsButton->setObjectName(QStringLiteral("wizardIoSteps"));
    stepsButton->setGeometry(1430, 240, 360, 50);
    auto *namesButton = new ColorButton(tr("IO命名"), this, 0);
    namesButton->setObjectName(QStringLiteral("wizardIoNames"));
    namesButton->setGeometry(1430, 300, 360, 50);
    auto *confirm = new ColorButton(TextRow(121), this, 0);
    confirm->setObjectName(QStringLiteral("wizardConfirm"));
    confirm->setGeometry(1545, 845, 210, 90);
    connect(stepsButton, &QPushButton::clicked, this, &WizardParaWidget::SlotShowIOWidget);
    connect(namesButton, &QPushButton::clicked, this, &WizardParaWidget::SlotShowCustomIONameWidget);
    connect(confirm, &QPushButton::clicked, this, &WizardParaWidget::accept);
    steps_ = new IOWidget(this);
    connect(steps_, &IOWidget::confirmed, this, &WizardParaWidget::DoChangePage);
    hide();
}

void WizardParaWidget::SlotShowIOWidget()
{
    steps_->show();
    steps_->raise();
}

void WizardParaWidget::SlotShowCustomIONameWidget()
{
    hide();
    SettingsHost::Instance()->ShowIoNames();
}

void WizardParaWidget::DoChangePage()
{
    update();
}

void WizardParaWidget::accept()
{
    SettingsHost *host = SettingsHost::Instance();
    if (!SysParamLive || !SysParamEdit) {
        hide();
        return;
    }
    // The wizard changes service settings: its Confirm asks for the service level as its door did.
    if (!host->CheckServicePermission())
        return;
    host->SetAccessLevel(WizardApply::LoweredAccessLevel(host->AccessLevel(), *SysParamLive));
    // Normalising an untouched record would count as an edit; only an edited record is normalised.
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit))
        WizardApply::Normalise(*SysParamEdit);
    if (WizardApply::AlgorithmsOff(*SysParamEdit)) {
        Ask(TextRow(232), false);
        return;
    }
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit)) {
        if (Ask(TextRow(234), true)) {
            const SysParam old = *SysParamLive;
            host->InsertRecord(TextRow(235));
            SysParamEdit->slot[Slot::IoMode] = SysParamEdit->slot[Slot::IoModeChosen];
            SysParamEdit->DeriveFromIoMode();
            *SysParamLive = *SysParamEdit;
            SysParam::Save(SysParamLive, ParameterManager::instance()->ParamQuery());
            for (int row : WizardApply::RestartNotes(old, *SysParamLive))
                Ask(TextRow(row), false);
        } else {
            *SysParamEdit = *SysParamLive;
        }
    }
    hide();
}

bool WizardParaWidget::Ask(const QString &text, bool question)
{
    if (question) {
        tipbox box(2, nullptr);
        box.setText(text);
        return box.exec() == 1;
    }
    Warnbox box;
    box.setText(text);
    box.exec();
    return false;
}

// Settings wizard: the maintenance buttons (language, counters, shutdown, clock, password, updates, export, log).
#include "settings/wizard/wizardparawidget.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QSignalBlocker>
#include <QTimeEdit>

#include "core/system/globals.h"
#include "settings/settingshost.h"
#include "widgets/combobox.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/maintenance/settingsupdates.h"
#include "widgets/edit.h"
#include "widgets/colorbutton.h"
#include "widgets/kitglobals.h"
#include "widgets/editdatetime.h"
#include "widgets/modifytimewidget_choosebox.h"
#include "widgets/tipbox.h"

void WizardParaWidget::SlotChangeLan(int index)
{
    if (index == LanguageIndex || index < 0 || index >= TextLanguages)
        return;
    if (SettingsMaintenance::ChangeLanguage(index, [this] { accept(); }))
        return;
    // Not changed: the choice shows the language in use again.
    const QSignalBlocker blocker(language_);
    language_->setCurrentIndex(LanguageIndex);
}

void WizardParaWidget::ResetTotal()
{
    tipbox box(2, nullptr, 600, 420);
    box.setText(TextRow(616));
    if (box.exec() == 0)
        return;
    SettingsHost *host = SettingsHost::Instance();
    host->InsertRecord(TextRow(255));
    host->ClearCounters(false);
}

void WizardParaWidget::SlotShutDown()
{
    SettingsMaintenance::ShutDown([this] { accept(); });
}

void WizardParaWidget::SlotExit()
{
    SettingsMaintenance::Exit([this] { accept(); }, false);
}

void WizardParaWidget::SlotModifyTime()
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    EditDateTime *editor = clock_->editor();
    editor->SetCurrentDateTime();
    if (clock_->exec() != QDialog::Accepted)
        return;
    SettingsMaintenance::SetClockAndRestart(QDateTime(editor->dateEdit()->date(), editor->timeEdit()->time()),
                                            [this] { accept(); });
}

void WizardParaWidget::SlotCalibration()
{
    SettingsMaintenance::Calibrate(qApp);
}

void WizardParaWidget::ChangePwd()
{
    SettingsMaintenance::ChangePassword(oldPassword_, password_, confirm_, &SettingsMaintenance::Warn);
}

void WizardParaWidget::SlotUpdateApp()
{
    SettingsUpdates::UpdateFromUsb(this);
}

void WizardParaWidget::SlotRestoreFactorySet()
{
    SettingsUpdates::RestoreFactorySet();
}

void WizardParaWidget::SlotToVerion()
{
    SettingsUpdates::OpenVersionLibrary(version_);
}

void WizardParaWidget::SlotExportData()
{
    // The wizard's export button runs the same export as the settings dialog.
    SettingsUpdates::ExportToUsb();
}


// What the maintenance actions show and read on the screen, kept apart from the actions themselves:
// their questions, notices and warnings as the kit's boxes, and the password change's three fields.
#include "settings/maintenance/settingsmaintenance.h"

#include <QLineEdit>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/maintenance/passwordchange.h"
#include "settings/settingshost.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

bool SettingsMaintenance::Ask(const QString &text, QWidget *parent)
{
    tipbox box(2, parent, 600, 420);
    box.setText(text);
    return box.exec() == 1;
}

void SettingsMaintenance::Notice(const QString &text, QWidget *parent)
{
    tipbox box(1, parent, 600, 420);
    box.setText(text);
    box.exec();
}

void SettingsMaintenance::Warn(const QString &text, QWidget *parent)
{
    Warnbox box(parent);
    box.setText(text);
    box.exec();
}

void SettingsMaintenance::ChangePassword(QLineEdit *oldPassword, QLineEdit *password, QLineEdit *confirm,
                                         void (*done)(const QString &text, QWidget *parent))
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    const PasswordChange::Result result =
        PasswordChange::Check(*SysParamLive, oldPassword->text(), password->text(), confirm->text());
    if (result != PasswordChange::Ok) {
        Warn(PasswordChange::RefusalText(result));
        return;
    }
    PasswordChange::Store(*SysParamEdit, password->text());
    done(TextRow(279), nullptr);
    oldPassword->clear();
    password->clear();
    confirm->clear();
}

// The settings screens' view of the main window, with a built-in stand-in until the main window installs itself.
#include "settings/settingshost.h"

#include <QString>

SettingsHost::~SettingsHost()
{
    Forget(this);
}

QWidget *SettingsHost::Window() const
{
    return nullptr;
}

int SettingsHost::AccessLevel() const
{
    return 0;
}

void SettingsHost::InsertRecord(const QString &text)
{
    (void)text;
}

bool SettingsHost::CheckServicePermission()
{
    return AccessLevel() == 2;
}

void SettingsHost::ShowWizard() {}

void SettingsHost::ShowIoNames() {}

bool SettingsHost::FirstCameraSimulated() const
{
    return false;
}

void SettingsHost::SetAccessLevel(int level)
{
    (void)level;
}

bool SettingsHost::RestartProgram()
{
    return false;
}

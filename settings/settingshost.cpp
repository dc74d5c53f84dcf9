// The settings screens' view of the main window, with a built-in stand-in until the main window installs itself.
#include "settings/settingshost.h"

#include <QString>

namespace {
SettingsHost *installedHost = nullptr;

SettingsHost &BuiltInHost()
{
    static SettingsHost host;
    return host;
}
}  // namespace

SettingsHost::~SettingsHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

SettingsHost *SettingsHost::Instance()
{
    return installedHost ? installedHost : &BuiltInHost();
}

void SettingsHost::Install(SettingsHost *host)
{
    installedHost = host;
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

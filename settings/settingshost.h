// What the settings screens (dialog, wizard, IO names, camera order, hardware and help pages) need of the
// main window: its widget, the access level and the operator log. The main window installs its host;
// until then a built-in host answers (no window, no access, lines dropped), so the screens also work alone.
#pragma once

#include "core/system/hostslot.h"

class QString;
class QWidget;

class SettingsHost : public HostSlot<SettingsHost>
{
public:
    SettingsHost() = default;
    virtual ~SettingsHost();
    SettingsHost(const SettingsHost &) = delete;
    SettingsHost &operator=(const SettingsHost &) = delete;

    // The main window, parent of the screens' dialogs (null for the built-in host).
    virtual QWidget *Window() const;
    // 0 none, 1 operator, 2 service.
    virtual int AccessLevel() const;
    // One line of the operator log.
    virtual void InsertRecord(const QString &text);
};

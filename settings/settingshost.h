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
    virtual void SetAccessLevel(int level);
    // One line of the operator log.
    virtual void InsertRecord(const QString &text);

    // True at the service level, after the password box when needed.
    virtual bool CheckServicePermission();
    // The settings road between the main window's hidden screens: the wizard and the IO signal names.
    virtual void ShowWizard();
    virtual void ShowIoNames();
    // Whether the first camera view runs the simulated camera (the hardware page then counts none).
    virtual bool FirstCameraSimulated() const;
    // Closes the stores and starts a new instance of the program; false (stores open again) when the
    // restart did not start. The built-in host restarts nothing.
    virtual bool RestartProgram();
};

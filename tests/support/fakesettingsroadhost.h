// A stand-in main window for the settings road's screens (hardware page, wizard, IO names, help): counts
// the screens it was asked to show and answers the service check from a set level; installed for its
// lifetime.
#pragma once

#include <QStringList>

#include "settings/settingshost.h"

class FakeSettingsRoadHost : public SettingsHost
{
public:
    FakeSettingsRoadHost() { Install(this); }
    ~FakeSettingsRoadHost() override { Install(nullptr); }

    int AccessLevel() const override { return accessLevel; }
    void SetAccessLevel(int level) override { accessLevel = level; }
    bool CheckServicePermission() override
    {
        ++serviceChecks;
        return accessLevel == 2;
    }
    void InsertRecord(const QString &text) override { records << text; }
    void ShowWizard() override { ++wizardShown; }
    void ShowIoNames() override { ++ioNamesShown; }
    bool FirstCameraSimulated() const override { return simulated; }
    // The store saves (a failing one is the settings screens' own tests).
    bool SaveLiveRecord() override
    {
        ++saves;
        return true;
    }

    int accessLevel = 2;
    bool simulated = false;
    int serviceChecks = 0;
    int wizardShown = 0;
    int ioNamesShown = 0;
    int saves = 0;
    QStringList records;
};

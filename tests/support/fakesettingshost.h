// A stand-in main window for the settings screens: records every call as one text ("save", "flush",
// "reboot", "counters publish", "locate 0 1", ...) and answers from settable values; installed for its
// lifetime.
#pragma once

#include <functional>

#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include "settings/settingshost.h"

// Requests for an action add their text to calls in the order they arrive, so a test can check,
// say, that a save and a flush come before a reboot. Getters answer from the public members, and
// plain setters such as SetMouldSide change a member without leaving an entry. Operator log texts
// are kept apart in records. The destructor installs null and does not restore an earlier host.
class FakeSettingsHost : public SettingsHost
{
public:
    FakeSettingsHost() { Install(this); }
    ~FakeSettingsHost() override { Install(nullptr); }

    QWidget *Window() const override { return window; }
    int AccessLevel() const override { return accessLevel; }
    bool CheckServicePermission() override
    {
        // The request is recorded even when it is refused; of the access levels only 2 is granted.
        calls << QStringLiteral("service");
        return accessLevel == 2;
    }
    void InsertRecord(const QString &text) override { records << text; }
    void ClearRecord() override { calls << QStringLiteral("clear record"); }
    QString CheckLogDay() override { return logDay ? logDay() : SettingsHost::CheckLogDay(); }
    // A camera missing from the map gets null here, and counts as not thermal below.
    CameraLink *CameraView(int camera) const override { return views.value(camera, nullptr); }
    bool CameraIsThermal(int camera) const override { return thermal.value(camera, false); }
    int SelectedCamera() const override { return selectedCamera; }
    void SetSelectedCamera(int camera) override { selectedCamera = camera; }
    // The text carries the camera selected at this moment, so SetSelectedCamera(2) must come first
    // to get "change camera 2".
    void ChangeCammer() override { calls << QStringLiteral("change camera %1").arg(selectedCamera); }
    void RepaintCameras() override { calls << QStringLiteral("repaint"); }
    void OneKeyExposure(int camera) override { calls << QStringLiteral("auto exposure %1").arg(camera); }
    QJsonObject AutoExposure(int camera, bool on) override
    {
        // AutoExposure(1, false) gives "auto exposure 1 off", while OneKeyExposure(1) gives "auto
        // exposure 1", so the two stay distinct in calls.
        calls << QStringLiteral("auto exposure %1 %2").arg(camera).arg(on ? "on" : "off");
        return on ? QJsonObject() : settled;
    }
    void ShowCameraOrder() override { calls << QStringLiteral("camera order"); }
    void ApplyFrameRate() override { calls << QStringLiteral("frame rate"); }
    void ApplyCameraEnable() override { calls << QStringLiteral("camera enable"); }
    void InitLocate(int c, int k) override { calls << QStringLiteral("locate %1 %2").arg(c).arg(k); }
    void InitRegister(int c, int k) override { calls << QStringLiteral("register %1 %2").arg(c).arg(k); }
    void Train(int c, int k) override { calls << QStringLiteral("train %1 %2").arg(c).arg(k); }
    void CopyCavityParams(int c) override { calls << QStringLiteral("copy %1").arg(c); }
    void SetMouldSide(int s) override { side = s; }
    void ApplyInactivityTimes() override { calls << QStringLiteral("inactivity times"); }
    bool SaveAllAsTestImages() const override { return saveAll; }
    void SetSaveAllAsTestImages(bool on) override { saveAll = on; }
    bool SaveLiveRecord() override
    {
        // A save that is set to fail through saveResult still leaves its entry.
        calls << QStringLiteral("save");
        return saveResult;
    }
    void ClearCounters(bool publish) override
    {
        calls << (publish ? QStringLiteral("counters publish") : QStringLiteral("counters"));
    }
    void FlushAll() override { calls << QStringLiteral("flush"); }
    void HoldBeforeRestart() override
    {
        calls << QStringLiteral("hold for restart");
        // Runs after the entry is added, so the hook sees "hold for restart" as the last call.
        // HoldBeforeMachineEnd has no such hook.
        if (duringHold)
            duringHold();
    }
    void HoldBeforeMachineEnd() override { calls << QStringLiteral("hold"); }
    void EndHoldBeforeRestart() override { calls << QStringLiteral("end hold"); }
    bool Reboot() override
    {
        calls << QStringLiteral("reboot");
        return rebootResult;
    }
    bool PowerOff() override
    {
        calls << QStringLiteral("power off");
        return rebootResult;
    }
    void CloseCameras() override { calls << QStringLiteral("close cameras"); }
    // Returns to the caller, unlike a real exit, so code after the call still runs and can add
    // further entries.
    void ExitProgram(int status) override { calls << QStringLiteral("exit %1").arg(status); }

    QWidget *window = nullptr;
    // The day check of the operator log and its date (the built-in host's current date when empty).
    std::function<QString()> logDay;
    int accessLevel = 2;
    // The views are not deleted here; they belong to the test.
    QMap<int, CameraLink *> views;
    QMap<int, bool> thermal;
    int selectedCamera = 0;
    // Stays -1 until SetMouldSide is called.
    int side = -1;
    bool saveAll = false;
    bool saveResult = true;
    // Answers both Reboot and PowerOff; false plays a machine that refuses either.
    bool rebootResult = true;
    QStringList calls;
    // Runs at the hold of a road to the restart (for instance to look at the files then).
    std::function<void()> duringHold;
    QJsonObject settled;  // what switching automatic exposure off answers
    QStringList records;
};

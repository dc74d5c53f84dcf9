// What the settings screens (dialog, wizard, IO names, camera order, hardware and help pages) need of the
// main window: its widget, the access level, the operator log, the camera views, the counters and the
// closing actions. The main window installs its host; until then a built-in host answers (no window, no
// access, no cameras, lines dropped, nothing closed or restarted), so the screens also work alone.
#pragma once

#include "core/system/hostslot.h"

class CameraLink;
class QJsonObject;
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
    // True at the service level, after the password box when needed.
    virtual bool CheckServicePermission();
    // One line of the operator log; ClearRecord empties today's log.
    virtual void InsertRecord(const QString &text);
    // The settings road between the main window's hidden screens: the wizard and the IO signal names.
    virtual void ShowWizard();
    virtual void ShowIoNames();
    // Whether the first camera view runs the simulated camera (the hardware page then counts none).
    virtual bool FirstCameraSimulated() const;
    // Whether lens optimisation was on when the program started (the wizard's version letter).
    virtual bool LensOptimisedAtStartup() const;
    // Closes the stores and starts a new instance of the program; false (stores open again) when the
    // restart did not start. The built-in host restarts nothing.
    virtual bool RestartProgram();
    virtual void ClearRecord();
    // The first step of a road that ends in the program's restart (HoldBeforeRestart) or in a reboot or
    // power off (HoldBeforeMachineEnd): the mould close forbidden on the board (and what holds the
    // machine noted for the fresh run) before the road copies, saves, sleeps or flushes; a road that
    // stops on its way ends the hold. The built-in host holds nothing.
    virtual void HoldBeforeRestart();
    virtual void HoldBeforeMachineEnd();
    virtual void EndHoldBeforeRestart();
    // The operator log's day check run now, so that a day the check has not filed yet is filed; answers
    // the date of today's log file (yyyy-MM-dd). The built-in host answers the current date.
    virtual QString CheckLogDay();

    // Camera views: the view of camera c (null when there is none), whether its camera is thermal, the
    // selected camera (CameraCount = all) and the re-layout after a change of it, repainting.
    virtual CameraLink *CameraView(int camera) const;
    virtual bool CameraIsThermal(int camera) const;
    virtual int SelectedCamera() const;
    virtual void SetSelectedCamera(int camera);
    virtual void ChangeCammer();
    virtual void RepaintCameras();
    // The one-key automatic exposure of camera c's driver.
    virtual void OneKeyExposure(int camera);
    // Camera c's driver switched to automatic exposure or back; switching back answers the settled
    // values ("ExposureTime" in microseconds, "Gain"), empty without a camera or without the feature.
    virtual QJsonObject AutoExposure(int camera, bool on);
    // The main window's camera order screen, shown without waiting.
    virtual void ShowCameraOrder();

    // After a confirmed apply: frame rate and enable switches of the live record, and the detection
    // engine of camera c at position k prepared again.
    virtual void ApplyFrameRate();
    virtual void ApplyCameraEnable();
    virtual void InitLocate(int camera, int position);
    virtual void InitRegister(int camera, int position);
    virtual void Train(int camera, int position);
    // The cavity ROIs follow the product ROIs and the camera's record is saved.
    virtual void CopyCavityParams(int camera);
    // Mould side of the two-mould IO modes (1 left, 0 right).
    virtual void SetMouldSide(int side);
    // The logout and screen-off times of the live record take effect at once (a time of 0 stops its
    // timer), after an apply wrote them.
    virtual void ApplyInactivityTimes();
    // The switch that keeps every evaluated frame as a test image.
    virtual bool SaveAllAsTestImages() const;
    virtual void SetSaveAllAsTestImages(bool on);

    // Saves the live record to PARAM.db; false when the save failed.
    virtual bool SaveLiveRecord();
    // Production counters zeroed (and published to the Modbus registers when `publish`), then "count.txt".
    virtual void ClearCounters(bool publish);

    // Closing: the stores closed; then reboot or power off, which on failure reopen the stores, tell the
    // operator and answer false; the cameras closed before an exit; the process ended.
    virtual void FlushAll();
    virtual bool Reboot();
    virtual bool PowerOff();
    virtual void CloseCameras();
    virtual void ExitProgram(int status);
};

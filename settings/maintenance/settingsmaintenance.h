// The maintenance actions of the settings screens that end the program or the machine (shut down, exit,
// clock, touch calibration) and the boxes they ask with. Each saves the settings, logs, closes the stores
// and only then asks the host to reboot or power off; a failure of the clock or of a save is shown and
// stops the action.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QLineEdit;
class QObject;
class QWidget;

class SettingsMaintenance
{
public:
    // Stores and applies the screen the action was started from (empty: nothing to apply).
    using ApplyScreen = std::function<void()>;

    // A two-button question; true when confirmed.
    static bool Ask(const QString &text, QWidget *parent = nullptr);
    // A one-button notice, waited for.
    static void Notice(const QString &text, QWidget *parent = nullptr);
    // A warning box, waited for.
    static void Warn(const QString &text, QWidget *parent = nullptr);

    // The password change of the Advance tab and the wizard: the service level, then the old password and
    // the two new fields checked (a refusal warned), the new password stored in the working record, `done`
    // showing that it changed (row 279) as the screen shows it, and the three fields emptied.
    static void ChangePassword(QLineEdit *oldPassword, QLineEdit *password, QLineEdit *confirm,
                               void (*done)(const QString &text, QWidget *parent));

    // Saves the live record to PARAM.db; a failure is shown, logged and answered false.
    static bool SaveLiveRecord();

    // Language question, log, the new language applied and saved (on a failure the old one kept), then
    // the stores closed and a restart, which shows every screen in the new language. False when the
    // language stays as it was (the question cancelled, or the save failed): the caller's choice then
    // shows the language in use again.
    static bool ChangeLanguage(int language, const ApplyScreen &apply);
    // Power question, apply, save, log, close the stores, then restart or power off as the operator says.
    static void ShutDown(const ApplyScreen &apply);
    // Exit question (service level), log, apply, save, notice, cameras closed when asked, process end.
    static void Exit(const ApplyScreen &apply, bool closeCameras);
    // Restart question, the clock set (its failure shown, nothing further), apply, save, log, restart.
    static void SetClockAndRestart(const QDateTime &time, const ApplyScreen &apply);
    // Runs the calibration program (the installation setting "calibration/program", "./tsc" by default)
    // in a worker thread with a time limit, then closes the stores and restarts. `context` receives the
    // end; the call returns at once. False when the service level is refused.
    static bool Calibrate(QObject *context);
    // The calibration program and its time limit.
    static QString CalibrationProgram();
    static constexpr int CalibrationTimeoutMs = 10 * 60 * 1000;
};

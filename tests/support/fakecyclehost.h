// The cycle's host, screens and alerts for tests: a clock and timers that move only when the test advances
// them, a record of everything the cycle tells the outside (operator log, LEDs, Modbus, warning box,
// screens), and the plant's detection start and stop and the editor's re-check run by the cycle's and the
// editor's own rules on the cycle's state.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <functional>

#include "plant/cycle/cycleeditorscreens.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/cyclescreens.h"
#include "plant/cycle/operatoralerts.h"

class MachineCycle;
class ScriptedCamera;
struct CycleState;

class FakeCycleHost : public CycleHost, public CycleScreens, public OperatorAlerts, public CycleEditorScreens
{
public:
    struct CountCall
    {
        int hour;
        bool ok;
        int camera;
        int position;
    };

    FakeCycleHost(CycleState &state, ControlPort *port);

    void SetCycle(MachineCycle *cycle) { cycle_ = cycle; }
    void AddCamera(ScriptedCamera *camera) { cameras_.append(camera); }

    // Moves the clock by `ms`, firing every timer that falls due, in time order, and running what was
    // posted after each.
    void Advance(qint64 ms);
    // Runs the tasks posted so far (what the event loop does once a slot returns).
    void RunPosted();
    // Start time of an active timer's next expiry, relative to now; -1 when inactive.
    qint64 DueIn(int timer) const;
    int Interval(int timer) const { return timers_[timer].interval; }

    qint64 NowMs() const override { return now_; }
    void StartTimer(int timer, int intervalMs) override;
    void StopTimer(int timer) override { timers_[timer].active = false; }
    bool TimerActive(int timer) const override { return timers_[timer].active; }
    void Post(std::function<void()> task) override { posted_.append(std::move(task)); }
    ControlPort *Port() override { return port_; }
    CycleCamera *Camera(int camera) override;
    void CheckNewDay() override { ++newDayChecks; }
    void StartCycleResult(const QDateTime &roundStart, bool counted) override
    {
        cycleResults.append(roundStart);
        cycleResultsCounted.append(counted);
    }
    void CountResult(int hour, bool ok, int camera, int position) override
    {
        countResults.append({hour, ok, camera, position});
    }
    void SetReportItems(int camera, const CameraReportItems &items) override { reports[camera] = items; }
    void WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras) override
    {
        verdicts = cameras;
        ++verdictWrites;
    }
    void WriteCounts() override { ++countWrites; }
    void WriteTemperatures(const QVector<int> &values) override { temperatures = values; }
    void SetNgStopPosition(int position) override { ngStopPosition = position; }
    void InsertRecord(const QString &text) override { log.append(text); }
    void SetLed(int line, int level) override { leds.append({line, level}); }
    void ShowWarning(const QString &text) override
    {
        warning = text;
        warningShown = true;
    }
    void HideWarning() override { warningShown = false; }
    void WarnModal(const QString &text) override { modalWarnings.append(text); }
    void ShowNotice(const QString &text) override { notices.append(text); }
    bool BacklightOff() const override { return backlightOff; }
    void WakeScreen() override
    {
        backlightOff = false;
        events.append(QStringLiteral("wake"));
    }
    bool SettingsWizardShown() const override { return wizardShown; }
    bool EditorColumnShown() const override { return editorShown; }
    void HideSettingsWizard() override { wizardShown = false; }
    bool ImageSourceLiveOrUnset() const override { return liveSource; }
    void EnterNgView() override { events.append(QStringLiteral("enter NG view")); }
    void LeaveNgView() override { events.append(QStringLiteral("leave NG view")); }
    void ReCheckShown() override;
    int CheckPermission() override;
    void OpenEditorForCheck() override { events.append(QStringLiteral("editor")); }
    void Repaint() override { ++repaints; }
    void StartDetect() override;
    void SetStopDetect() override;
    void SetSupervisorRunning(bool running) override { supervisorRunning = running; }
    void EnterNgStopView() override;
    void LeaveNgStopView() override { LeaveNgView(); }

    // What the cycle told.
    QStringList log;
    QList<QPair<int, int>> leds;
    QString warning;
    bool warningShown = false;
    QStringList modalWarnings;
    QStringList notices;
    QVector<ModbusRegisterMap::CameraVerdict> verdicts;
    int verdictWrites = 0;
    int countWrites = 0;
    QVector<int> temperatures;
    int ngStopPosition = 0;
    bool supervisorRunning = true;
    QStringList events;
    QMap<int, CameraReportItems> reports;
    QList<CountCall> countResults;
    QList<QDateTime> cycleResults;
    QList<bool> cycleResultsCounted;  // StartCycleResult's `counted`, one per cycle result
    int newDayChecks = 0;
    int repaints = 0;
    int permissionAsks = 0;
    // Set by the test.
    bool wizardShown = false;
    bool editorShown = false;
    bool liveSource = true;
    bool backlightOff = false;
    int permission = 2;
    // Runs inside CheckPermission, as a password box would run the event loop.
    std::function<void()> duringPermission;

private:
    struct Timer
    {
        bool active = false;
        int interval = 0;
        qint64 due = 0;
        qint64 order = 0;
    };

    CycleState &state_;
    ControlPort *port_;
    MachineCycle *cycle_ = nullptr;
    QList<ScriptedCamera *> cameras_;
    Timer timers_[CycleTimer::Count];
    QList<std::function<void()>> posted_;
    qint64 now_;
    qint64 order_ = 0;
};

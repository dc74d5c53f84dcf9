// What the machine cycle reaches outside its own state: the clock and timers, the IO port, the cameras,
// the result store, the Modbus registers, the operator log, the LEDs, the shared warning box and the
// screens of the main window. The main window implements it; tests give a host with an injected clock.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

#include "plant/cycle/modbusregistermap.h"
#include "results/camerareportitem.h"

class ControlPort;
class CycleCamera;

// The cycle's timers. Delay timers repeat every 100 ms; Run and AlarmReset are single-shot; the others
// are stopped by their own slot.
namespace CycleTimer {
constexpr int Run = 0;
constexpr int Debounce0 = 1;       // 8 timers, one per input
constexpr int Delay0 = 9;          // 8 timers, one per delay index
constexpr int InputTimeout = 17;
constexpr int ResultShow = 18;
constexpr int NgOut = 19;
constexpr int NotAllowClose = 20;
constexpr int NotAllowEjector = 21;
constexpr int Output4First = 22;   // after input 3
constexpr int Output4Second = 23;  // after input 4
constexpr int AlarmReset = 24;
constexpr int Count = 25;
inline bool IsSingleShot(int timer) { return timer == Run || timer == AlarmReset; }
}  // namespace CycleTimer

class CycleHost
{
public:
    virtual ~CycleHost() = default;

    // Clock: milliseconds since the epoch, and the local date and time.
    virtual qint64 NowMs() const = 0;
    virtual QDateTime Now() const { return QDateTime::fromMSecsSinceEpoch(NowMs()); }

    virtual void StartTimer(int timer, int intervalMs) = 0;
    virtual void StopTimer(int timer) = 0;
    virtual bool TimerActive(int timer) const = 0;
    // Runs `task` once the slot running now has returned (from the event loop).
    virtual void Post(std::function<void()> task) = 0;

    virtual ControlPort *Port() = 0;
    // Camera c below CameraCount.
    virtual CycleCamera *Camera(int camera) = 0;
    // Evaluates the position on the listed cameras; whatever runs at once, what reaches shared state
    // (operator log, temperature list, result store) happens in camera order.
    virtual void EvaluateCameras(const QList<int> &cameras, int position);

    // Result store: the day check, a new current result whose cycle start is `roundStart`, the hourly
    // statistics, and a camera panel's report table.
    virtual void CheckNewDay() = 0;
    virtual void StartCycleResult(const QDateTime &roundStart) = 0;
    virtual void CountResult(int hour, bool ok, int camera, int position) = 0;
    virtual void SetReportItems(int camera, const CameraReportItems &items) = 0;

    // Modbus read table.
    virtual void WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras) = 0;
    virtual void WriteCounts() = 0;
    virtual void WriteTemperatures(const QVector<int> &temperatures) = 0;
    virtual void SetNgStopPosition(int position) = 0;

    virtual void InsertRecord(const QString &text) = 0;
    virtual void SetLed(int line, int level) = 0;
    // The shared warning box, shown without blocking, and a warning box the operator closes.
    virtual void ShowWarning(const QString &text) = 0;
    virtual void HideWarning() = 0;
    virtual void WarnModal(const QString &text) = 0;
    // The backlight, switched off by inactivity; waking it restarts the screen-off timer.
    virtual bool BacklightOff() const = 0;
    virtual void WakeScreen() = 0;

    // Screens of the main window.
    virtual bool SettingsWizardShown() const = 0;
    virtual bool EditorColumnShown() const = 0;
    virtual void HideSettingsWizard() = 0;
    // The editor's image source is live or unset (the camera views show the frame evaluated).
    virtual bool ImageSourceLiveOrUnset() const = 0;
    // The NG view after an NG stop (the view mode is already 2): camera selection, help and settings
    // wizard hidden, live source, the editor entered, panels, bottom bar and side menu; and back.
    virtual void EnterNgView() = 0;
    virtual void LeaveNgView() = 0;
    // The editor's re-check of the shown images: evaluates the position again and decides.
    virtual void ReCheckShown() = 0;
    // The access level to act with (may ask for a password).
    virtual int CheckPermission() = 0;
    // The editor opened on the new templates after re-sampling (view mode already 3).
    virtual void OpenEditorForCheck() = 0;
    // Set while the editor holds the cycle; the verdict returns at once meanwhile.
    virtual bool EditorHold() const = 0;
    virtual void SetEditorHold(bool hold) = 0;
    virtual void Repaint() = 0;

    // Detection start (outputs to the running start state, results OK, state 1) and stop (delays
    // stopped, state 3) of the main window.
    virtual void StartDetect() = 0;
    virtual void SetStopDetect() = 0;
};

// What the machine cycle reaches of the running plant outside its own state: the clock and timers, the IO
// port, the cameras, the result store, the Modbus registers, the operator log, the LEDs and detection start
// and stop. The plant implements it; tests give a host with an injected clock. What only a screen can do
// the cycle asks of CycleScreens and OperatorAlerts.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

#include "plant/cycle/modbusregistermap.h"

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

// What holding the machine takes, for each road that holds it (an NG stop, a start without a usable
// record, a run that comes up held after a restart, the restart's own hold): the outputs switched on, then
// as the road asks detection stopped, the supervisor told, the NG view and the red LED.
struct MachineHold
{
    int outputs = 1 << 0;            // logical outputs switched on (bit i = output i), then published
    bool stopDetection = true;       // the delays ended, detection stopped, the screens told
    int ngStopPosition = 0;          // the Modbus NG-stop position (1 product, 2 cavity); 0 leaves it
    bool supervisorStopped = false;  // Modbus reads detection stopped
    QVector<ModbusRegisterMap::CameraVerdict> verdicts;  // the Modbus verdicts, written when given
    bool ngView = true;              // the NG view shown
    bool redLed = true;              // the result LED red
};

// What ending an NG stop takes: the NG-stop position cleared, the NG view left, the outputs listed off.
struct MachineRelease
{
    int outputs = 0;  // logical outputs switched off (bit i = output i), then published
};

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

    // Result store: the day check, a new current result whose cycle start is `roundStart` (`counted` false
    // keeps its rows out of the statistics screen's figures), and the hourly statistics.
    virtual void CheckNewDay() = 0;
    virtual void StartCycleResult(const QDateTime &roundStart, bool counted) = 0;
    virtual void CountResult(int hour, bool ok, int camera, int position) = 0;

    // Modbus read table.
    virtual void WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras) = 0;
    virtual void WriteCounts() = 0;
    virtual void WriteTemperatures(const QVector<int> &temperatures) = 0;
    virtual void SetNgStopPosition(int position) = 0;

    virtual void InsertRecord(const QString &text) = 0;
    virtual void SetLed(int line, int level) = 0;

    // Detection start (outputs to the running start state, results OK, state 1) and stop (delays
    // stopped, state 3), as the plant's own start and stop run them.
    virtual void StartDetect() = 0;
    virtual void SetStopDetect() = 0;

    // Modbus register 0 (detection running); the NG view entered (the cycle's state and the screens) and
    // left (the screens).
    virtual void SetSupervisorRunning(bool running) = 0;
    virtual void EnterNgStopView() = 0;
    virtual void LeaveNgStopView() = 0;

    // The one way of holding the machine as an NG stop does, and of ending that stop, over the steps
    // above; every road that holds the machine goes through it.
    void HoldMachine(const MachineHold &hold);
    void ReleaseMachine(const MachineRelease &release);
};

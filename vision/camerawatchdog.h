// The once-a-second check of a camera view's camera: it notices a lost camera, writes the numbered loss
// line of the operator log, tries to reconnect on every later tick and pushes the stored settings again
// once the camera is back. The tick is called by the view's timer, or directly by tests.
#pragma once

#include <QString>
#include <functional>

class CameraLink;

class CameraWatchdog
{
public:
    static constexpr int IntervalMs = 1000;
    // Ticks in a row without a frame from a camera that still calls itself connected, after which
    // it counts as lost: a frozen picture must not go on giving verdicts.
    static constexpr int FrozenTicks = 3;

    // What happened in a tick.
    enum Outcome { Alive, Lost, StillLost, Reconnected };

    // One check. `serialText` names the camera in the log lines, `log` appends one operator-log line.
    Outcome Tick(CameraLink &link, const QString &serialText, const std::function<void(const QString &)> &log);

    // Ticks in a row that saw no frame while the camera said it was connected.
    int SilentTicks() const { return silentTicks_; }

private:
    int silentTicks_ = 0;
};

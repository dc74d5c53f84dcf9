// The once-a-second check of a camera view's camera: it notices a lost camera, writes the numbered loss
// line of the operator log, tries to reconnect on every later tick and pushes the stored settings again
// once the camera is back. The tick is called by the view's timer, or directly by tests; the camera's
// own loss notice gets the loss recorded at once.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class CameraLink;

class CameraWatchdog
{
public:
    static constexpr int IntervalMs = 1000;

    // What happened in a tick.
    enum Outcome { Alive, Lost, StillLost, Reconnected };

    using Log = std::function<void(const QString &)>;

    // One check. `serialText` names the camera in the log lines, `log` appends one operator-log line.
    // A camera that sends no frames but calls itself connected is not lost (a triggered camera waits,
    // a camera whose frames are all refused is shown as such): only its own loss notice counts.
    Outcome Tick(CameraLink &link, const QString &serialText, const Log &log);

    // The camera said it is gone: the loss is recorded now, frames counted before it notwithstanding,
    // and the first reconnect is asked for. Lost when it did so, Alive when the camera is there after all.
    Outcome LossNoticed(CameraLink &link, const QString &serialText, const Log &log);

    // The pixel format of the frames the camera delivers but cannot store, while it delivers only such
    // frames (some came in the last second, none stored); empty otherwise, also when it stopped sending.
    // Said once a run (the driver warns of the refused frames themselves).
    QString RefusedFormat() const { return refusedFormat_; }

private:
    // Records the loss: releases the camera, one WARNING, the numbered operator-log line.
    void RecordLoss(CameraLink &link, const QString &serialText, const Log &log);
    Outcome TryReconnect(CameraLink &link, const QString &serialText, const Log &log, Outcome outcome);
    void CheckRefused(CameraLink &link, const QString &serialText, bool framesArrived, bool refusedArrived);

    QString refusedFormat_;
    quint32 refusedSeen_ = 0;  // the camera's refused-frame count at the previous tick
};

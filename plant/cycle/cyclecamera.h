// What the machine cycle needs of one camera: its data (frames, records, result fields), the newest
// frame, the detection of a position, template and NG/OK picture work and the repaints, so the cycle
// runs on the camera views of the main window as well as on scripted cameras in tests.
#pragma once

#include <QString>
#include <QtGlobal>

class CammerData;

class CycleCamera
{
public:
    virtual ~CycleCamera() = default;

    // Frame buffers, live record and the result fields of the last evaluation.
    virtual CammerData &Data() = 0;

    // Copies the newest frame out of the camera; true when it was a new one.
    virtual bool GrabFrame() = 0;
    // False while the camera watchdog reports the camera lost.
    virtual bool Alive() const = 0;
    virtual void WhiteBalanceOnce() = 0;

    // Registers the newest frame to the position's template, positions it, copies the frame shown and
    // checks every ROI of the position into the result fields (the temperatures it measures go to the
    // cycle's temperature list, the result to the result store).
    virtual void Evaluate(int position) = 0;
    // Rebuilds the position's models after its templates changed (locator, registration, training).
    virtual void RebuildModels(int position) = 0;
    // The current frame becomes a template of the position.
    virtual void SaveReTrainImage(int position) = 0;
    // Composes the NG (ok false) or OK picture of the position for the saver; stamps the way an NG was
    // cleared onto it.
    virtual void SaveFailImage(int position, bool ok) = 0;
    virtual void UpdateFailImage(int position, bool ok) = 0;

    // Blinks the view's alarm for the NG just decided.
    virtual void StartAlarmBlink() = 0;
    virtual void Repaint() = 0;
    // Repaints the countdown of a running delay.
    virtual void RepaintCountdown() = 0;

    // Served by the simulated camera, which steps to its next stored frame on a manual capture.
    virtual bool Simulated() const = 0;
    virtual void LoadSimulatedFrame() = 0;

    // A camera that streams, when no frame newer than a position's trigger came: its device key, the
    // frames a second it sends (stored or refused, at its latest second with any; 0 before that), the
    // count of frames its library refused (a check compares it with the count at its trigger), and what
    // its library said of the latest refused frame (its format and size and why; empty when none).
    virtual QString SerialText() const = 0;
    virtual int FrameRate() const = 0;
    virtual quint32 RefusedFrames() const = 0;
    virtual QString RefusedFramesNote() const = 0;
    // The position's NG for want of a picture goes to the result store with `reason` as its description.
    virtual void HandNoNewPicture(int position, const QString &reason) = 0;
};

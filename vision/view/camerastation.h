// Everything one camera is to the program, without a widget: its driver, its record and frames (the
// CammerData part), its hold on the camera (the CameraLink part), its detection engine, the frame grab,
// the template and NG/OK picture work and the watchdog. The plant owns one per camera and the cycle works
// on it; a camera view is given its station to show, and learns through the hooks when to repaint.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "vision/engine/cameralink.h"
#include "vision/record/cammerdata.h"
#include "vision/view/camerawatchdog.h"

class CameraInterface;
class CammerAlgorithm;
class QTimer;
class StationContext;

class CameraStation : public QObject, public CammerData, public CameraLink
{
    Q_OBJECT
public:
    // A failure the operator is told of, as a row of the text table.
    using WarnRow = std::function<void(int textRow)>;

    // The station of camera slot `cameraIndex`: buffers, templates, ignore masks, the live record from
    // PARAM.db (a record that cannot be read is told through `warn`) and the engine (which trains every
    // enabled position); then the camera grabs and its watchdog runs. The station, its engine and its
    // view read and tell the running plant through `plant` (null: the plant at rest).
    CameraStation(int cameraIndex, CameraInterface *camera, StationContext *plant, WarnRow warn);
    ~CameraStation() override;

    // Fetches the newest frame; true when the camera delivered a new one. The frame shown follows it
    // unless the camera runs on external trigger or the plant says another image is shown.
    bool GrabFrame();
    // Passes the live record to a thermal camera for its measurement regions.
    void SendParamToCamera();
    // Every position's ignore mask from "ignorepoint.bmp".
    void LoadIgnoreMasks();
    // The engine's training of `position` (registration, target locator, models); nothing without an
    // engine.
    void InitRegister(int position);
    void InitLocate(int position);
    void Train(int position);
    // The current frame becomes a template of the position; a failed write is only logged (the cycle
    // captures without an operator waiting on it).
    void SaveReTrainImage(int position);
    // The NG (kind 0) or OK (kind 1) picture of the position for the saver; the way an NG was cleared
    // stamped onto it.
    void SaveFailImage(int position, int kind);
    void UpdateFailImage(int position, int kind);
    // The watchdog's tick and the camera's own loss notice (queued from its library thread).
    void TimerFPS();
    void SlotCameraLost();

    StationContext *PlantContext() const { return plant_; }

    int frameCounter = 0;
    qint64 grabTime = 0;
    int externalReady = 0;
    std::unique_ptr<CammerAlgorithm> engine;
    QTimer *watchdogTimer = nullptr;
    CameraWatchdog watchdog;

    // What the view showing the station does when the station changed: repaint, repaint the countdown
    // of a running delay, blink the alarm of an NG just decided. Unset: nothing is shown.
    std::function<void()> repaint;
    std::function<void()> repaintCountdown;
    std::function<void()> startAlarmBlink;

private:
    void Repaint();

    StationContext *plant_;
};

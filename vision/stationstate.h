// A plain holder of the plant state a station reads: the plant at rest of a station built without a plant,
// and the plant of tests.
#pragma once

#include <QVector>
#include <functional>

#include "core/system/globals.h"
#include "vision/stationcontext.h"

class StationState : public StationContext
{
public:
    int CurrentPosition() const override { return currentPosition; }
    // To the hook when set, else to the program log.
    void InsertRecord(const QString &text) override;
    void AppendTemperature(int, int value) override { temperatures.append(value); }
    bool SafetyDoorRun() const override { return safetyDoorRun; }
    int PictureState(int camera, int position) const override;
    void SetPictureState(int camera, int position, int state) override;
    bool LiveFrameShown() const override { return liveFrameShown; }
    int DetectionState() const override { return detectionState; }
    int DisplayState() const override { return displayState; }
    double DelayCountdown() const override { return delayCountdown; }
    quint32 CameraNgCount(int camera) const override;
    quint32 CameraTotalCount(int camera) const override;
    bool IoBoardConnected() const override { return ioBoardConnected; }
    bool VerdictShown() const override { return verdictShown; }

    int currentPosition = 0;
    QVector<int> temperatures;
    bool safetyDoorRun = false;
    int pictureStates[MaxCameras][MaxPositions] = {};
    bool liveFrameShown = true;
    int detectionState = 1;  // running
    int displayState = 3;    // waiting
    double delayCountdown = 0.0;
    quint32 ngCounts[MaxCameras] = {};
    quint32 totalCounts[MaxCameras] = {};
    bool ioBoardConnected = true;
    bool verdictShown = true;

    // The operator log; unset, lines go to the program log.
    std::function<void(const QString &)> operatorLog;
};

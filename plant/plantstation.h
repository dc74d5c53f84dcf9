// One camera's station as the plant keeps it and the machine cycle works on it: the cycle grabs, evaluates,
// trains and composes the pictures on the station itself, with no view in between; a view, when there is
// one, repaints when the station says so.
#pragma once

#include "plant/cycle/cyclecamera.h"
#include "vision/view/camerastation.h"

class StationContext;

class PlantStation : public CycleCamera
{
public:
    // The station reads and tells the plant through `plant`, which outlives it.
    PlantStation(int cameraIndex, CameraInterface *camera, StationContext &plant, CameraStation::WarnRow warn);

    CameraStation &Station() { return station_; }

    // The frame shown after an evaluation: the positioned frame when the simulated camera is in use
    // (its pictures are made to be seen aligned), else the raw frame.
    static void CopyShownFrame(CameraStation &station);
    // The result store's current result names this camera (before the camera's result is handed on).
    static void SetResultCamera(int camera);

    CammerData &Data() override;
    bool GrabFrame() override;
    bool Alive() const override;
    void WhiteBalanceOnce() override;
    void Evaluate(int position) override;
    void RebuildModels(int position) override;
    void SaveReTrainImage(int position) override;
    void SaveFailImage(int position, bool ok) override;
    void UpdateFailImage(int position, bool ok) override;
    void StartAlarmBlink() override;
    void Repaint() override;
    void RepaintCountdown() override;
    bool Simulated() const override;
    void LoadSimulatedFrame() override;
    QString SerialText() const override;
    int FrameRate() const override;
    quint32 RefusedFrames() const override;
    QString RefusedFramesNote() const override;
    void HandNoNewPicture(int position, const QString &reason) override;

private:
    CameraStation station_;
};

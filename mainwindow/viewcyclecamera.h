// A camera view of the main window as the machine cycle sees it: its data, grabbing, the engine's
// evaluation and training, the template and NG/OK picture work and the repaints.
#pragma once

#include "plant/cycle/cyclecamera.h"

class CammerWidget;

class ViewCycleCamera : public CycleCamera
{
public:
    explicit ViewCycleCamera(CammerWidget *view) : view_(view) {}

    CammerWidget *View() const { return view_; }

    // The frame shown after an evaluation: the positioned frame when the simulated camera is in use
    // (its pictures are made to be seen aligned), else the raw frame.
    static void CopyShownFrame(CammerWidget *view);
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
    CammerWidget *view_;
};

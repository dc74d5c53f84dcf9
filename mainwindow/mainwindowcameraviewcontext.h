// The main window as the camera views and their engines see it: the camera shown, the view mode and the
// editor's source and position, the zoom and pan, the editor's tool requests, and what the views hand
// back (the operator log, the temperatures). It keeps the window's view state and the hint timer of the
// ROI parameter sliders and opens the image picker; the cycle's state comes from the plant.
#pragma once

#include "mainwindow/windowviewstate.h"
#include "vision/cameraviewcontext.h"

class MoJuWizard;
class QTimer;
struct WindowWidgets;

class MainWindowCameraViewContext : public CameraViewContext
{
public:
    // The hint timer is a child of `window`; `widgets` are filled in later, as the window builds them.
    MainWindowCameraViewContext(MoJuWizard &window, WindowWidgets &widgets);

    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    int ViewMode() const override;
    // The editor's source; unset (editor closed) shows the live frames.
    int ImageSource() const override;
    bool IoBoardConnected() const override;
    bool VerdictShown() const override;
    int EditorPosition() const override;
    int CurrentPosition() const override;
    double ZoomFactor() const override;
    double ZoomOffsetX() const override;
    double ZoomOffsetY() const override;
    void SetPanAnchor(int x, int y) override;
    void PanImage(int x, int y) override;
    void SetCursorReadout(int imageX, int imageY, int value) override;
    int DrawMode() const override;
    void SetDrawMode(int mode) override;
    bool Freehand() const override;
    bool CopyRequest() const override;
    void SetCopyRequest(bool request) override;
    void RestartHintTimer() override;
    void InsertRecord(const QString &s) override;
    QImage RecordImage() const override;
    void AppendTemperature(int camera, int value) override;
    bool SafetyDoorRun() const override;
    int PictureState(int camera, int position) const override;
    void SetPictureState(int camera, int position, int state) override;
    int DetectionState() const override;
    int DisplayState() const override;
    double DelayCountdown() const override;
    quint32 CameraNgCount(int camera) const override;
    quint32 CameraTotalCount(int camera) const override;
    void ToggleImagePicker(int y) override;

    // The camera shown, the editor's position, zoom and tool, which the window and its hosts change.
    WindowViewState &State() { return state_; }
    const WindowViewState &State() const { return state_; }

private:
    MoJuWizard &w_;
    WindowWidgets &ui_;
    WindowViewState state_;
    QTimer *hintTimer_;
};

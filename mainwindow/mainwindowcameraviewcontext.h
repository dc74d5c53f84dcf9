// The main window as the camera views see it: the camera shown, the view mode and the editor's source,
// stored picture and position, the zoom and pan, the editor's tool requests, and the cursor readout the
// views hand back. It keeps the window's view state and the hint timer of the ROI parameter sliders and
// opens the image picker; what the views show of the running plant they read from their stations.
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
    int EditorPosition() const override;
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
    QImage RecordImage() const override;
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

// A plain holder of the main-window state that the camera views read, with the pan rule; the default
// context of the process and the context of tests.
#pragma once

#include <functional>

#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"

class CameraViewState : public CameraViewContext
{
public:
    int SelectedCamera() const override { return selectedCamera; }
    void SetSelectedCamera(int camera) override { selectedCamera = camera; }
    int ViewMode() const override { return viewMode; }
    int ImageSource() const override { return imageSource; }
    int EditorPosition() const override { return editorPosition; }
    double ZoomFactor() const override { return zoomFactor; }
    double ZoomOffsetX() const override { return zoomOffsetX; }
    double ZoomOffsetY() const override { return zoomOffsetY; }
    void SetPanAnchor(int x, int y) override;
    // Only while zoomed in: the offsets follow the finger from the anchor, which moves along.
    void PanImage(int x, int y) override;
    void SetCursorReadout(int imageX, int imageY, int value) override;
    int DrawMode() const override { return drawMode; }
    void SetDrawMode(int mode) override { drawMode = mode; }
    QImage RecordImage() const override { return recordImage; }
    bool Freehand() const override { return freehand; }
    bool CopyRequest() const override { return copyRequest; }
    void SetCopyRequest(bool request) override { copyRequest = request; }
    void RestartHintTimer() override { ++hintRestarts; }
    void ToggleImagePicker(int y) override;

    int selectedCamera = MaxCameras;
    int viewMode = NormalView;
    int imageSource = LiveSource;
    int editorPosition = 0;
    double zoomFactor = 1.0;
    double zoomOffsetX = 0.0;
    double zoomOffsetY = 0.0;
    int panAnchorX = 0;
    int panAnchorY = 0;
    int cursorX = 0;
    int cursorY = 0;
    int cursorValue = 0;
    int drawMode = NoDrawing;
    bool freehand = false;
    bool copyRequest = false;
    int hintRestarts = 0;
    QImage recordImage;
    int pickerToggles = 0;   // calls of ToggleImagePicker
    int pickerY = -1;        // y of the last call

    // Called after a pan moved the image: repaint, and restart the zoom's automatic reset.
    std::function<void()> panned;
};

// Plain main-window state for the camera views.
#include "vision/cameraviewstate.h"

void CameraViewState::SetPanAnchor(int x, int y)
{
    panAnchorX = x;
    panAnchorY = y;
}

void CameraViewState::PanImage(int x, int y)
{
    if (!(zoomFactor > 1.0))
        return;
    const int dx = x - panAnchorX;
    const int dy = y - panAnchorY;
    panAnchorX = x;
    panAnchorY = y;
    zoomOffsetX += dx;
    zoomOffsetY += dy;
    if (panned)
        panned();
}

void CameraViewState::SetCursorReadout(int imageX, int imageY, int value)
{
    cursorX = imageX;
    cursorY = imageY;
    cursorValue = value;
}

void CameraViewState::ToggleImagePicker(int y)
{
    ++pickerToggles;
    pickerY = y;
}

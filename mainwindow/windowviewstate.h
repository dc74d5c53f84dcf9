// What the main window shows of the cameras and what the editor's tools hold: the camera shown, the
// editor's position, the zoom with its pan and cursor anchors, the drawing tool. The camera views'
// context keeps it; the window and its hosts read and change this one state.
#pragma once

#include "mainwindow/zoomstate.h"

struct WindowViewState
{
    int selectedCamera = 0;        // the camera shown alone, or CameraCount for all
    int editPosition = 0;          // the position the ROI editor works on
    ZoomState zoom;
    int panX = 0, panY = 0;        // last press point of the pan
    int cursorX = 0, cursorY = 0;  // image pixel under the cursor, the zoom anchor
    int drawMode = 0;              // 0 none, 1 rectangle, 2 polygon or freehand, 4 circle
    bool freehand = false;
    bool copyRequest = false;

    // The zoom to factor `value`, keeping the pixel under the cursor in place.
    void Scale(float value) { zoom.Scale(value, cursorX, cursorY); }
    // Only while zoomed in: the offsets follow the finger from the last press point, which moves along.
    // True when the picture moved.
    bool Pan(int x, int y);
};

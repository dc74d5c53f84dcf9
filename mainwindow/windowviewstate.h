// What the main window shows of the cameras: the camera shown, the zoom with its pan and cursor anchors,
// and the editor's state (its position and drawing tool), which the window installs for the editor column
// and the picker. The camera views' context keeps it; the window and its hosts read and change this one
// state.
#pragma once

#include "mainwindow/zoomstate.h"
#include "roieditor/editorstate.h"

struct WindowViewState
{
    int selectedCamera = 0;        // the camera shown alone, or CameraCount for all
    ZoomState zoom;
    int panX = 0, panY = 0;        // last press point of the pan
    int cursorX = 0, cursorY = 0;  // image pixel under the cursor, the zoom anchor
    EditorState editor;

    // The zoom to factor `value`, keeping the pixel under the cursor in place.
    void Scale(float value) { zoom.Scale(value, cursorX, cursorY); }
    // Only while zoomed in: the offsets follow the finger from the last press point, which moves along.
    // True when the picture moved.
    bool Pan(int x, int y);
};

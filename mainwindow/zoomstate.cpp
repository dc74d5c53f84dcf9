// Zoom anchored at the cursor pixel.
#include "mainwindow/zoomstate.h"

void ZoomState::Scale(float value, int cursorX, int cursorY)
{
    if (value != 1.0f) {
        // From factor 1 and offset 0, cursor 100 and value 2 give offset -100: pixel 100 stays at
        // 2 * 100 - 100.
        offsetX = cursorX - static_cast<float>((cursorX - offsetX) / factor) * value;
        offsetY = cursorY - static_cast<float>((cursorY - offsetY) / factor) * value;
    } else {
        offsetX = 0;
        offsetY = 0;
    }
    // Set last, since both offsets divide by the old factor.
    factor = value;
}

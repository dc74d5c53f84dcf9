// The zoom of the camera views: offsets and factor that every view applies to its picture, anchored at
// the image pixel under the cursor, kept apart from the window so the arithmetic is tested alone.
#pragma once

struct ZoomState
{
    double offsetX = 0;
    double offsetY = 0;
    double factor = 1.0;

    // New factor `value`, keeping the pixel at (cursorX, cursorY) in place; factor 1 drops the offsets.
    // The quotient is taken in single precision, as the views' own mapping does.
    void Scale(float value, int cursorX, int cursorY);
    void Reset() { offsetX = 0; offsetY = 0; factor = 1.0; }
};

// The pan of the zoomed camera view.
#include "mainwindow/windowviewstate.h"

bool WindowViewState::Pan(int x, int y)
{
    if (!(zoom.factor > 1.0))
        return false;
    zoom.offsetX += x - panX;
    zoom.offsetY += y - panY;
    panX = x;
    panY = y;
    return true;
}

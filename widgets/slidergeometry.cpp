// Finger slider geometry.
#include "widgets/slidergeometry.h"

// Derives the track, margin and usable widths once from the widget width, then uses them to turn
// values into filled pixels and drags into value steps.
SliderGeometry::SliderGeometry(int widgetWidth)
    : trackWidth_(widgetWidth - 390), margin_(int(trackWidth_ * 0.03)), usable_(int(trackWidth_ * 0.935))
{
}

int SliderGeometry::FillLength(int value, int minimum, int maximum) const
{
    if (maximum <= minimum)
        return 0;
    return int(usable_ * double(value - minimum) / double(maximum - minimum));
}

int SliderGeometry::DragSteps(int dx, int minimum, int maximum) const
{
    // A widget of 390 pixels or less has no usable width to divide by.
    if (usable_ <= 0)
        return 0;
    return int(double(dx) / usable_ * (maximum - minimum));
}

bool SliderGeometry::OnHandle(int x, int handleX)
{
    return x >= handleX - 20 && x < handleX + HandleWidth + 20;
}

bool SliderGeometry::OnValueBox(int x)
{
    return x > 134 && x < 215;
}

// The geometry of the finger slider: track width, margin and usable width from the widget width, the
// filled length for a value and the steps a drag is worth.
#pragma once

class SliderGeometry
{
public:
    // Recomputed on every resize from the widget width.
    explicit SliderGeometry(int widgetWidth = 0);

    int trackWidth() const { return trackWidth_; }
    int margin() const { return margin_; }
    int usable() const { return usable_; }

    // Filled length for `value` in [minimum, maximum]; 0 for an empty range.
    int FillLength(int value, int minimum, int maximum) const;
    // Value steps worth a drag of `dx` pixels (truncated toward zero).
    int DragSteps(int dx, int minimum, int maximum) const;
    // Whether a press at x starts a drag of the handle drawn at handleX (20 pixels of slack each side).
    static bool OnHandle(int x, int handleX);
    // Whether a release at x lies over the value box.
    static bool OnValueBox(int x);

    static constexpr int TrackLeft = 315;
    static constexpr int HandleWidth = 10;

private:
    int trackWidth_;
    int margin_;
    int usable_;
};

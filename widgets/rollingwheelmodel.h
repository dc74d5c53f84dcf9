// The arithmetic of one rolling wheel (hour, minute or second): dragging, settling on a value, rolling
// over to the neighbour while dragged, the limits, and where each visible number is drawn. The wheel
// widget only forwards its pointer events and paints what this says.
#pragma once

#include <QList>

class RollingWheelModel
{
public:
    RollingWheelModel(int minimum, int maximum, int value);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const { return value_; }
    void setValue(int value);
    int deviation() const { return deviation_; }
    void setDeviation(int deviation) { deviation_ = deviation; }
    bool dragging() const { return dragging_; }
    int pressY() const { return pressY_; }

    // What a settle asks of the wheel: emit the new value and animate the deviation from `from` to 0,
    // or (at a limit) neither. `hasFrom` is false when the start value of the animation stays as it was.
    struct Settle
    {
        bool changed = false;
        bool hasFrom = false;
        int from = 0;
    };

    void Press(int y);
    // Returns false when the move is ignored (not dragging, or pushing past a limit).
    bool Move(int y, int height);
    // Returns whether a drag ended (then `settle` is filled).
    bool Release(int height, Settle *settle);
    Settle Wheel(int angleDelta, int height);
    Settle SettleNow(int height);
    // Before painting: a drag of a whole step takes the neighbouring value and starts the next step.
    void RollOver(int height);

    // The deviation as the wheel's deviationChange signal reports it.
    static float ReportedDeviation(int deviation, int height);

    struct Item
    {
        int number;
        int offset;
    };
    // The numbers to draw and their vertical offsets, centre first.
    QList<Item> Items(int height) const;

    struct ItemPlace
    {
        int alpha;
        int top;
        int height;
    };
    static ItemPlace Place(int offset, int height);

private:
    int minimum_;
    int maximum_;
    int value_;
    bool dragging_ = false;
    int pressY_ = 0;
    int deviation_ = 0;
};

// Rolling wheel arithmetic; with H = height - 1 and step = H/4, integer division throughout.
#include "widgets/rollingwheelmodel.h"

#include <algorithm>
#include <cstdlib>

RollingWheelModel::RollingWheelModel(int minimum, int maximum, int value)
    : minimum_(minimum), maximum_(maximum), value_(std::clamp(value, minimum, maximum))
{
}

void RollingWheelModel::setValue(int value) { value_ = std::clamp(value, minimum_, maximum_); }

void RollingWheelModel::Press(int y)
{
    dragging_ = true;
    pressY_ = y;
}

bool RollingWheelModel::Move(int y, int height)
{
    if (!dragging_)
        return false;
    if ((value_ == minimum_ && y >= pressY_) || (value_ == maximum_ && y <= pressY_))
        return false;
    const int step = (height - 1) / 4;
    deviation_ = std::clamp(y - pressY_, -step, step);
    return true;
}

bool RollingWheelModel::Release(int height, Settle *settle)
{
    if (!dragging_)
        return false;
    dragging_ = false;
    *settle = SettleNow(height);
    return true;
}

RollingWheelModel::Settle RollingWheelModel::Wheel(int angleDelta, int height)
{
    const int step = (height - 1) / 4;
    deviation_ = angleDelta > 0 ? step : -step;
    return SettleNow(height);
}

RollingWheelModel::Settle RollingWheelModel::SettleNow(int height)
{
    const int h8 = height / 8;
    const int s = (height - 1) / 8;
    Settle settle;
    int next = value_;
    if (deviation_ > h8) {
        settle.hasFrom = true;
        settle.from = s - deviation_;
        --next;
    } else if (deviation_ > -h8) {
        settle.hasFrom = true;
        settle.from = deviation_;
    } else if (deviation_ < -h8) {
        settle.hasFrom = true;
        settle.from = -s - deviation_;
        ++next;
    }
    if (next < minimum_ || next > maximum_)
        return Settle();  // at a limit: the value stays and nothing is animated
    value_ = next;
    settle.changed = true;
    return settle;
}

void RollingWheelModel::RollOver(int height)
{
    const int step = (height - 1) / 4;
    if (step <= 0)
        return;
    if (deviation_ >= step && value_ > minimum_) {
        pressY_ += step;
        deviation_ -= step;
        --value_;
    } else if (deviation_ <= -step && value_ < maximum_) {
        pressY_ -= step;
        deviation_ += step;
        ++value_;
    }
    if (deviation_ == step || deviation_ == -step)
        deviation_ = 0;  // a limit was reached
}

float RollingWheelModel::ReportedDeviation(int deviation, int height)
{
    const int fifth = (height - 1) / 5;
    return fifth > 0 ? static_cast<float>(deviation) / static_cast<float>(fifth) : 0.0f;
}

QList<RollingWheelModel::Item> RollingWheelModel::Items(int height) const
{
    const int h = height - 1;
    const int step = h / 4;
    QList<Item> items{{value_, deviation_}};
    if (value_ != minimum_)
        items.append({value_ - 1, deviation_ - step});
    if (value_ != maximum_)
        items.append({value_ + 1, deviation_ + step});
    if (deviation_ >= 0 && value_ - 2 >= minimum_)
        items.append({value_ - 2, deviation_ - h / 2});
    if (deviation_ <= 0 && value_ + 2 <= maximum_)
        items.append({value_ + 2, h / 2 + deviation_});
    return items;
}

RollingWheelModel::ItemPlace RollingWheelModel::Place(int offset, int height)
{
    const int h = height - 1;
    const int distance = std::abs(offset);
    ItemPlace place;
    place.alpha = h > 0 ? std::clamp(255 - distance * 510 / h, 0, 255) : 255;
    place.height = h / 2 - 3 * distance / 5;
    place.top = h / 2 + offset - place.height / 2;
    return place;
}

// One per-ROI verdict of a moulding cycle, the value of the per-ROI result maps.
#pragma once

#include <QDateTime>

struct RoiResultEntry
{
    int verdict = 0;  // 1 OK, 0 NG
    QDateTime detectStart;
    QDateTime roundStart;

    RoiResultEntry() = default;
    RoiResultEntry(int v, const QDateTime &detect, const QDateTime &round)
        : verdict(v), detectStart(detect), roundStart(round) {}
};

// Camera, position, ROI position and time range of a result read, an export or a result key.
#pragma once

#include <QDateTime>
#include <QString>

struct ResultFilter
{
    int camera = -1;    // -1 all
    int detect = -1;    // -1 all
    int position = -1;  // index of a ROI entry within a row's arrays, -1 all
    QString timeText;   // time part of a per-ROI result key; empty otherwise
    QDateTime start;
    QDateTime end;
};

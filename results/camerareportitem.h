// One row of a camera panel's report table: an ROI of the position shown with its limits, its measured
// value and its verdict.
#pragma once

#include <QList>
#include <QString>

struct CameraReportItem
{
    int number = 0;      // ROI index + 1
    QString tool;        // name of the ROI's function code
    double lower = 0.0;
    double upper = 0.0;
    double value = 0.0;
    bool ok = true;
    // The mould was passed over unchecked: no value, and the result says so.
    bool skipped = false;
};

using CameraReportItems = QList<CameraReportItem>;

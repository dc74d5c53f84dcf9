// The key of one per-ROI verdict in the result maps: the cycle's time with camera, position and ROI as
// numbers, so that a day of verdicts costs a map node each and no text.
#pragma once

#include <QString>
#include <QtGlobal>

#include <tuple>

struct RoiVerdictKey
{
    // The digits of the stored time "yyyy-MM-dd hh:mm:ss.zzz" as one number (yyyyMMddhhmmsszzz), which
    // orders like the text; -1 for a text of any other form.
    qint64 time = -1;
    qint16 camera = 0;
    qint16 detect = 0;  // the detection position
    qint32 roi = 0;     // the ROI's index in the row

    RoiVerdictKey() = default;
    RoiVerdictKey(const QString &timeText, int cameraIndex, int detectIndex, int roiIndex)
        : time(TimeDigits(timeText)), camera(qint16(cameraIndex)), detect(qint16(detectIndex)), roi(roiIndex) {}

    bool HasTime() const { return time >= 0; }

    // The number of `text` as above; -1 when it is not of the stored form.
    static qint64 TimeDigits(const QString &text);

    bool operator<(const RoiVerdictKey &o) const
    {
        return std::tie(time, camera, detect, roi) < std::tie(o.time, o.camera, o.detect, o.roi);
    }
    bool operator==(const RoiVerdictKey &o) const
    {
        return time == o.time && camera == o.camera && detect == o.detect && roi == o.roi;
    }
    bool operator!=(const RoiVerdictKey &o) const { return !(*this == o); }
};

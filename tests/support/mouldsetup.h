// The mould a cycle test or benchmark stands on, written into the working folder: a template picture and
// one defect ROI over the cavity in a camera's record.
#pragma once

#include <QString>

#include <opencv2/core.hpp>

// An 8-bit grey image as an indexed BMP with a grey colour table, its folder made; false when not written.
bool SaveGrey(const cv::Mat &image, const QString &path);

// Camera `camera`'s record with one rectangle defect ROI at `roi` in position `position` (sensitivity 40,
// smallest size 3, area 100), saved into the open parameter store; false when not saved.
bool SaveDefectRoi(int camera, int position, const cv::Rect &roi);

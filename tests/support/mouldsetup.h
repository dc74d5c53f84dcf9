// The mould a cycle test or benchmark stands on, written into the working folder: a template picture and
// one defect ROI over the cavity in a camera's record, the record's defect check for it and its pictures.
#pragma once

#include <QString>

#include <opencv2/core.hpp>

class SysParam;

// Where the defect ROI lies over the cavity, and the part left in it that the check must find.
inline const cv::Rect MouldDefectRoi(1000, 500, 400, 300);
inline const cv::Rect MouldPartLeft(1180, 610, 24, 18);

// The clean mould of `size` (a grey texture, the same on every call) and the same mould with a part left
// in the cavity.
cv::Mat MouldPicture(const cv::Size &size);
cv::Mat WithPartLeft(const cv::Mat &mould);

// The record's cavity check on the defect ROI: product detection off, no motion correction, the defect
// filter and limits the part left exceeds and the clean mould does not; registration on or off.
void SetDefectCheck(SysParam &record, bool registration);

// The first camera's cavity template is the clean mould; the simulated camera's stored pictures are the
// mould with the part left, then the clean mould. False when a picture is not written.
bool SaveSimulatedMould(const cv::Mat &mould, const cv::Mat &partLeft);

// An 8-bit grey image as an indexed BMP with a grey colour table, its folder made; false when not written.
bool SaveGrey(const cv::Mat &image, const QString &path);

// Camera `camera`'s record with one rectangle defect ROI at `roi` in position `position` (sensitivity 40,
// smallest size 3, area 100), saved into the open parameter store; false when not saved.
bool SaveDefectRoi(int camera, int position, const cv::Rect &roi);

// The per-ROI measurement and verdict rules of the detection engine by function code: grey ranges,
// kernel sizes, the opening and contour measurement with its defect boxes, the NG conditions and the
// detail list handed to the result store. Plain functions over cv::Mat, shared by detection and preview.
#pragma once

#include <QList>
#include <opencv2/core.hpp>

class SysParam;
struct DefectBoxes;

class RoiCheck
{
public:
    // The system parameters the checks read, taken once per evaluation.
    struct Settings
    {
        int filterSize = 3;      // slot 149
        int alarmArea = 100;     // slot 150
        bool perRoiParams = false;  // slot 169
        bool templateIsNg = false;  // slot 175
        int smallestSpot = 3;    // slot 200
        static Settings From(const SysParam &param);
    };

    // The codes that detection does not measure (ignore area, positioning, angle correction).
    static bool IsUnmeasured(int code);
    // The grey range [low, high] of a range-measured code; false for codes measured otherwise (0, 6, 8, 9).
    static bool GreyRange(int code, int a, int b, int &low, int &high);
    // Size of the elliptic element that opens the measured pixels; never below 1.
    static int KernelSize(int code, int a, const Settings &settings);
    // Alarm area of the defect codes: C of the ROI with per-ROI parameters, else the system's.
    static int DefectThreshold(int c, const Settings &settings);

    // measured := 255 where low <= grey <= high and valid is set; white-spot counts are closed first with
    // the element of their kernel size.
    static void RangeMeasure(int code, const cv::Mat &grey, const cv::Mat &valid, int low, int high, int kernel,
                             cv::Mat &measured);
    // result := opening of measured with an elliptic kernel x kernel element. Returns the summed areas of
    // result's external contours (truncated after each addition); `contours` receives their number. With
    // `boxes`, the first 99 bounding boxes are stored there, moved by `offset`.
    static int ContourMeasure(const cv::Mat &measured, int kernel, cv::Mat &result, int &contours,
                              DefectBoxes *boxes = nullptr, cv::Point offset = cv::Point());

    // The verdict of a measured value; `detail` receives the detail list of the code.
    static bool Judge(int code, int value, int a, int b, int c, const Settings &settings, QList<int> &detail);

    // An elliptic structuring element of size x size, anchored at its centre.
    static cv::Mat Ellipse(int size);
};

// Measurement and verdict rules of one ROI.
#include "vision/engine/roicheck.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core/params/sysparam.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/cammerdata.h"
#include "vision/record/funccodes.h"

RoiCheck::Settings RoiCheck::Settings::From(const SysParam &param)
{
    Settings s;
    s.filterSize = param.slot[Slot::FilterSize];
    s.alarmArea = param.slot[Slot::DefectAlarmArea];
    s.perRoiParams = param.slot[Slot::ShowDetails] != 0;
    s.templateIsNg = param.slot[Slot::TemplateIsNg] != 0;
    s.smallestSpot = param.slot[Slot::SmallestSpot];
    return s;
}

bool RoiCheck::IsUnmeasured(int code)
{
    return code == FuncCode::IgnoreArea || code == FuncCode::Positioning || code == FuncCode::AngleCorrection;
}

bool RoiCheck::GreyRange(int code, int a, int b, int &low, int &high)
{
    switch (code) {
    case FuncCode::Defect:
    case FuncCode::Similarity:
    case FuncCode::DefectUnmeasured:
    case FuncCode::Temperature:
        return false;
    case FuncCode::Spot:
        SpotGreyRange(a, low, high);
        return true;
    case FuncCode::BlackArea:
        low = 0;
        high = LowByte(b);
        return true;
    default:  // white-spot area and count, the defect variant and unknown codes
        low = LowByte(b);
        high = 255;
        return true;
    }
}

int RoiCheck::KernelSize(int code, int a, const Settings &settings)
{
    int size;
    switch (code) {
    case FuncCode::Defect:
        size = settings.perRoiParams ? a : settings.filterSize;
        break;
    case FuncCode::WhiteCount:
        size = a;
        break;
    case FuncCode::Similarity:
    case FuncCode::DefectUnmeasured:
        size = 1;
        break;
    default:
        size = settings.smallestSpot;
        break;
    }
    // No structuring element is smaller than one pixel.
    return std::max(1, size);
}

int RoiCheck::DefectThreshold(int c, const Settings &settings)
{
    return settings.perRoiParams ? c : settings.alarmArea;
}

cv::Mat RoiCheck::Ellipse(int size)
{
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(size, size), cv::Point(-1, -1));
}

void RoiCheck::RangeMeasure(int code, const cv::Mat &grey, const cv::Mat &valid, int low, int high, int kernel,
                            cv::Mat &measured)
{
    cv::Mat inRange;
    CammerAlgorithm::InRangeMask(grey, inRange, low, high);
    cv::bitwise_and(inRange, valid, measured);
    if (code == FuncCode::WhiteCount)
        cv::morphologyEx(measured, measured, cv::MORPH_CLOSE, Ellipse(kernel), cv::Point(-1, -1), 1,
                         cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
}

int RoiCheck::ContourMeasure(const cv::Mat &measured, int kernel, cv::Mat &result, int &contours,
                             DefectBoxes *boxes, cv::Point offset)
{
    cv::morphologyEx(measured, result, cv::MORPH_OPEN, Ellipse(kernel), cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                     cv::morphologyDefaultBorderValue());
    std::vector<std::vector<cv::Point>> found;
    cv::findContours(result.clone(), found, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    int value = 0;
    int stored = 0;
    for (const std::vector<cv::Point> &contour : found) {
        value = static_cast<int>(cv::contourArea(contour, false) + value);
        if (boxes && stored < MaxDefectBoxes) {
            const cv::Rect box = cv::boundingRect(contour) + offset;
            int32_t *b = boxes->box[stored];
            b[0] = box.x;
            b[1] = box.y;
            b[2] = box.x + box.width;
            b[3] = box.y + box.height;
            ++stored;
        }
    }
    if (boxes)
        boxes->count = stored;
    contours = static_cast<int>(found.size());
    return value;
}

bool RoiCheck::Judge(int code, int value, int a, int b, int c, const Settings &settings, QList<int> &detail)
{
    detail.clear();
    switch (code) {
    case FuncCode::Spot:
        detail = {code, value, b, c, LowByte(a), HighByte(a)};
        return !(value < b || value > c);
    case FuncCode::BlackArea:
    case FuncCode::WhiteArea:
    case FuncCode::WhiteCount:
        return !(value > c);
    case FuncCode::Similarity:
        return !(value < b);
    case FuncCode::Temperature: {
        int low = 0, high = 0;
        TemperatureRange(b, c, low, high);
        detail = {code, value, LowHalfSigned(b), LowHalfSigned(c), LowHalfSigned(a)};
        return !(value < low || value > high);
    }
    default: {
        const int threshold = DefectThreshold(c, settings);
        detail = {code, value, b, threshold, a};
        return settings.templateIsNg ? !(value < threshold) : !(value > threshold);
    }
    }
}

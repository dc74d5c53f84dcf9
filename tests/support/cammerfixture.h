// A camera's data, record and engine without a widget, for the engine tests and benchmarks: a system
// record made current, a plain plant that keeps the operator log and the temperature list,
// rectangle ROIs with their masks, and templates and frames written straight into the buffers.
#pragma once

#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

#include <opencv2/core.hpp>

#include "core/params/sysparam.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/cammerdata.h"
#include "vision/stationstate.h"

class CammerFixture
{
public:
    // A grey (or 4-byte) camera of width x height with `positions` positions in use, `templates`
    // templates kept, positions 0 and 1 enabled, registration and motion correction off.
    CammerFixture(int width, int height, bool fourByte = false, int positions = 2, int templates = 3,
                  int cameraIndex = 0);
    ~CammerFixture();

    // The detection slots the fixture starts from, for tests that build their own record: positions 0
    // and 1 enabled, `templates` templates kept, registration and motion correction off, small filter,
    // spot and alarm sizes, details shown, the grey channel.
    static void SetDetectionSlots(SysParam &param, int templates);

    // Appends a rectangle ROI (x, y, width, height in image pixels) to position d of the live record,
    // with its mask; returns its slot.
    int AddRect(int d, const QRect &rect, int code, int a, int b, int c);
    // Template k of position d, enabled and counted (a grey image, or for 4-byte cameras 4-channel).
    void SetTemplate(int d, int k, const cv::Mat &image);
    // The raw frame (aligned and positioned frames follow through Register and Locate).
    void SetFrame(const cv::Mat &image);
    // A new engine on the data (training every enabled position).
    CammerAlgorithm &BuildEngine();
    // Register, Locate and Detect of position d.
    void Evaluate(int d);

    SysParam param;
    StationState plant;
    QStringList operatorLog;
    std::unique_ptr<CammerData> data;
    std::unique_ptr<CammerAlgorithm> engine;
    // Temperatures the stand-in camera answers, by ROI index.
    // No value: the camera's measurement failed.
    std::function<std::optional<int>(int position, int roi)> temperature;

private:
    SysParam *previousParam_;
};

// Allocation of the per-camera buffers and records.
#include "vision/record/cammerdata.h"

#include <algorithm>

CammerData::CammerData(int index, int width, int height, bool fourByte, int positionCount,
                       int templatesPerPosition)
    : cameraIndex(index),
      fourBytePixels(fourByte),
      imageWidth(width),
      imageHeight(height),
      pixelCount(width * height),
      frameBytes(fourByte ? 4 * width * height : width * height),
      positions(std::clamp(positionCount, 0, MaxPositions)),
      templateCount(std::max(0, templatesPerPosition)),
      liveRecord(index),
      workRecord(index),
      defectBoxes(RoiSlots)
{
    rawFrame = NewFrame();
    alignedFrame = NewFrame();
    positionedFrame = NewFrame();
    if (fourBytePixels)
        greyFrame = cv::Mat::zeros(height, width, CV_8UC1);
    shownFrame = NewFrame();
    displayBuffer = cv::Mat::zeros(height, width, CV_8UC4);
    defectOverlay = cv::Mat::zeros(height, width, CV_8UC1);

    recentFrames.resize(positions);
    templates.resize(positions);
    templateEnabled.resize(positions);
    ignoreMask.resize(positions);
    for (int d = 0; d < positions; ++d) {
        for (cv::Mat &frame : recentFrames[d])
            frame = NewFrame();
        for (int k = 0; k < templateCount; ++k)
            templates[d].push_back(NewFrame());
        templateEnabled[d].assign(templateCount, 0);
        ignoreMask[d] = cv::Mat::zeros(height, width, CV_8UC1);
    }
    std::fill(std::begin(roiOk), std::end(roiOk), true);
}

cv::Mat CammerData::NewFrame() const
{
    return cv::Mat::zeros(imageHeight, imageWidth, fourBytePixels ? CV_8UC4 : CV_8UC1);
}

ROIInterface *CammerData::Shape(const CammerSingleton &record, int position, int roi)
{
    if (position < 0 || position >= record.roiLists.size())
        return nullptr;
    const auto &list = record.roiLists[position];
    return roi >= 0 && roi < list.size() ? list[roi] : nullptr;
}

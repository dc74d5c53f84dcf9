// The camera view's display buffer: the shown frame converted to 32-bit pixels and the highlights that
// paint marked pixels of a ROI's bounding rectangle (defects red, ignored and previewed pixels cyan).
#pragma once

#include <cstdint>

#include <QRect>
#include <opencv2/core.hpp>

class OverlayPixels
{
public:
    static constexpr uint32_t DefectColour = 0xFF0000;
    static constexpr uint32_t MarkColour = 0x00FFFF;

    // display (8-bit four channels) := the shown frame: copied with 4-byte pixels, grey v as v * 0x010101.
    static void ConvertForDisplay(const cv::Mat &shown, cv::Mat &display);
    // Every pixel of `bounds` (right and bottom edges included, clipped to the image) whose byte in
    // `marks` is non-zero becomes `colour`.
    static void Highlight(cv::Mat &display, const cv::Mat &marks, const QRect &bounds, uint32_t colour);
};

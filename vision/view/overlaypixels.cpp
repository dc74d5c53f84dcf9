// Display conversion and highlights of the camera view.
#include "vision/view/overlaypixels.h"

#include <cstring>

#include "vision/models/imagehelpers.h"

void OverlayPixels::ConvertForDisplay(const cv::Mat &shown, cv::Mat &display)
{
    if (shown.elemSize() == 4)
        std::memcpy(display.data, shown.data, shown.total() * 4);
    else
        GrayToRgb32(shown.data, reinterpret_cast<uint32_t *>(display.data), shown.cols, shown.rows);
}

void OverlayPixels::Highlight(cv::Mat &display, const cv::Mat &marks, const QRect &bounds, uint32_t colour)
{
    if (marks.empty() || display.empty())
        return;
    const QRect area = bounds.normalized() & QRect(0, 0, display.cols, display.rows);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
        const uchar *mark = marks.ptr<uchar>(y);
        uint32_t *pixel = display.ptr<uint32_t>(y);
        for (int x = area.left(); x <= area.right(); ++x)
            if (mark[x])
                pixel[x] = colour;
    }
}

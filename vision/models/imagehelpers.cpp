// Pixel conversions, shifts, rotation, coordinate clamps and handle tolerances.
#include "vision/models/imagehelpers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include <opencv2/imgproc.hpp>

namespace {

// Luma weights in units of 1/1024, truncated per entry; the three truncations make white 254.
struct GreyTables
{
    std::array<int32_t, 256> w0, w1, w2;
    GreyTables()
    {
        for (int v = 0; v < 256; ++v) {
            w0[v] = static_cast<int32_t>(v * 0.299 * 1024);
            w1[v] = static_cast<int32_t>(v * 0.587 * 1024);
            w2[v] = static_cast<int32_t>(v * 0.114 * 1024);
        }
    }
};

const GreyTables &Tables()
{
    static const GreyTables tables;
    return tables;
}

int ClampTolerance(int tolerance)
{
    return std::clamp(tolerance, 3, 50);
}

}  // namespace

void RgbToGray(uint8_t dst[], const uint32_t src[], int width, int height)
{
    const GreyTables &t = Tables();
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        dst[i] = static_cast<uint8_t>((t.w0[p & 0xFF] + t.w1[(p >> 8) & 0xFF] + t.w2[(p >> 16) & 0xFF]) / 1024);
    }
}

void RgbToHue(uint8_t dst[], const uint32_t src[], int width, int height)
{
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        const int p0 = p & 0xFF;
        const int p1 = (p >> 8) & 0xFF;
        const int p2 = (p >> 16) & 0xFF;
        const int maxV = std::max(p0, std::max(p1, p2));
        const int minV = std::min(p0, std::min(p1, p2));
        const int delta = maxV - minV;
        if (maxV == 0 || delta == 0) {
            dst[i] = 0;
            continue;
        }
        // Single-precision quotient, double-precision sums and product rounded back after each step.
        float h;
        if (p0 == maxV) {
            h = static_cast<float>(p1 - p2) / static_cast<float>(delta);
            if (p1 < p2)
                h = static_cast<float>(static_cast<double>(h) + 6.0);
        } else if (p1 == maxV) {
            h = static_cast<float>(static_cast<double>(static_cast<float>(p2 - p0) / static_cast<float>(delta)) + 2.0);
        } else {
            h = static_cast<float>(static_cast<double>(static_cast<float>(p0 - p1) / static_cast<float>(delta)) + 4.0);
        }
        const float hue = static_cast<float>(static_cast<double>(h) * 42.5);
        dst[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(hue), 0, 254));
    }
}

void ToDetectionPicture(const cv::Mat &src, cv::Mat &dst, bool greyChannel)
{
    const cv::Mat whole = src.isContinuous() ? src : src.clone();
    dst.create(whole.rows, whole.cols, CV_8UC1);
    const auto *pixels = reinterpret_cast<const uint32_t *>(whole.data);
    if (greyChannel)
        RgbToGray(dst.data, pixels, whole.cols, whole.rows);
    else
        RgbToHue(dst.data, pixels, whole.cols, whole.rows);
}

void GrayToRgb32(const uint8_t src[], uint32_t dst[], int width, int height)
{
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
        dst[i] = static_cast<uint32_t>(src[i]) * 0x010101u;
}

void Bgr24ToRgb32(uint8_t dst[], const uint8_t src[], int width, int height)
{
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i) {
        dst[4 * i] = src[3 * i + 2];
        dst[4 * i + 1] = src[3 * i + 1];
        dst[4 * i + 2] = src[3 * i];
        dst[4 * i + 3] = 0;
    }
}

void ShiftImage(const cv::Mat &src, cv::Mat &dst, int dx, int dy)
{
    const int rows = src.rows;
    const int cols = src.cols;
    // Columns of an output row that have a source pixel: x in [x0, x1).
    const int x0 = std::clamp(dx, 0, cols);
    const int x1 = std::clamp(cols + dx, 0, cols);
    for (int y = 0; y < rows; ++y) {
        uint8_t *out = dst.ptr<uint8_t>(y);
        const int sy = y - dy;
        if (sy < 0 || sy >= rows || x1 <= x0) {
            std::memset(out, 0, cols);
            continue;
        }
        const uint8_t *in = src.ptr<uint8_t>(sy);
        std::memset(out, 0, x0);
        std::memmove(out + x0, in + (x0 - dx), x1 - x0);
        std::memset(out + x1, 0, cols - x1);
    }
}

void RotateImage(const cv::Mat &src, cv::Mat &dst, cv::Point shift, cv::Point centre, double angle)
{
    const int w = src.cols;
    const int h = src.rows;
    const int c = static_cast<int>(std::max(w, h) * 1.414);
    const int padX = (c - w) / 2;
    const int padY = (c - h) / 2;
    cv::Mat padded;
    cv::copyMakeBorder(src, padded, padY, padY, padX, padX, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat shifted(padded.size(), padded.type());
    ShiftImage(padded, shifted, shift.x, shift.y);
    const cv::Point2f pivot(static_cast<float>(centre.x + padX), static_cast<float>(centre.y + padY));
    const cv::Mat m = cv::getRotationMatrix2D(pivot, angle, 1.0);
    cv::Mat rotated;
    cv::warpAffine(shifted, rotated, m, shifted.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    rotated(cv::Rect(padX, padY, w, h)).copyTo(dst);
}

void ClampSize(int &value, bool useFirst, int first, int second)
{
    const int limit = useFirst ? first : second;
    if (value <= 2)
        value = 3;
    else if (value > limit - 3)
        value = limit - 3;
}

void ClampRect(QRect &rect, int width, int height, bool keepSize)
{
    int left = rect.left();
    int top = rect.top();
    int right = rect.right();
    int bottom = rect.bottom();
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int maxX = width - 3;
    const int maxY = height - 3;
    if (keepSize) {
        if (left < 3) {
            right += 3 - left;
            left = 3;
        }
        if (top < 3) {
            bottom += 3 - top;
            top = 3;
        }
        if (right > maxX) {
            left += maxX - right;
            right = maxX;
        }
        if (bottom > maxY) {
            top += maxY - bottom;
            bottom = maxY;
        }
    } else {
        left = left < 3 ? 3 : std::min(left, maxX);
        top = top <= 2 ? 3 : std::min(top, maxY);
        right = right <= 2 ? 3 : std::min(right, maxX);
        bottom = bottom <= 2 ? 3 : std::min(bottom, maxY);
    }
    rect.setCoords(left, top, right, bottom);
}

bool NearValue(int a, int b, int tolerance)
{
    return std::abs(a - b) < ClampTolerance(tolerance);
}

bool NearValueInRange(int a, int b, int c, int low, int high, int tolerance)
{
    return NearValue(a, b, tolerance) && low <= c && c <= high;
}

bool NearPoint(QPoint p, QPoint q, int tolerance)
{
    return NearValue(p.x(), q.x(), tolerance) && NearValue(p.y(), q.y(), tolerance);
}

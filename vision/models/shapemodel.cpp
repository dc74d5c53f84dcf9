// Edge shape model: building the per-level edge point lists and the coarse-to-fine gradient search.
#include "vision/models/shapemodel.h"

#include <algorithm>
#include <cmath>

#include <QtGlobal>
#include <opencv2/imgproc.hpp>

namespace {
constexpr float StrongEdge = 50.0f;
constexpr float WeakEdge = 25.0f;
constexpr int MinCannyEdgePixels = 30;
constexpr unsigned char NoDirection = 255;

struct LevelBest
{
    int x = 0;
    int y = 0;
    float angle = 0.0f;
    float score = 0.0f;
};

// The candidate centres of the coarsest level: every centre at which the template fits the image.
cv::Rect CoarsestWindow(const ShapeModel &model, const cv::Mat &levelImage)
{
    const int l = model.levels - 1;
    const int x0 = model.widths[l] / 2;
    const int x1 = levelImage.cols - model.widths[l] / 2;
    const int y0 = model.heights[l] / 2;
    const int y1 = levelImage.rows - model.heights[l] / 2;
    if (x1 < x0 || y1 < y0)
        return cv::Rect();
    return cv::Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The 5 x 5 centres around twice the coarser level's best.
cv::Rect FinerWindow(int bx, int by)
{
    return cv::Rect(2 * bx - 2, 2 * by - 2, 5, 5);
}

// The pixels that candidates of `window` can reach, within the image.
cv::Rect ReachableRegion(const cv::Rect &window, int marginX, int marginY, const cv::Size &imageSize)
{
    const cv::Rect wide(window.x - marginX, window.y - marginY, window.width + 2 * marginX,
                        window.height + 2 * marginY);
    return wide & cv::Rect(0, 0, imageSize.width, imageSize.height);
}

int RotatedMargin(const ShapeModel &model, int level)
{
    const double hw = model.widths[level] / 2 + 1;
    const double hh = model.heights[level] / 2 + 1;
    return static_cast<int>(std::ceil(std::sqrt(hw * hw + hh * hh))) + 1;
}

void GradientsOf(const cv::Mat &image, const cv::Rect &region, cv::Mat &gxBuffer, cv::Mat &gyBuffer,
                 cv::Mat &magBuffer, cv::Mat &gx, cv::Mat &gy)
{
    const cv::Rect level(0, 0, image.cols, image.rows);
    gx = gxBuffer(level);
    gy = gyBuffer(level);
    cv::Mat mag = magBuffer(level);
    if (region.area() > 0)
        ComputeUnitGradients(image, region, gx, gy, mag);
}

LevelBest SearchShape(const std::vector<cv::Mat> &pyramid, const ShapeModel &model, const cv::Rect &coarsest,
                      cv::Mat &gxBuffer, cv::Mat &gyBuffer, cv::Mat &magBuffer)
{
    LevelBest best;
    for (int l = model.levels - 1; l >= 0; --l) {
        const cv::Mat &image = pyramid[l];
        const cv::Rect window = l == model.levels - 1 ? coarsest : FinerWindow(best.x, best.y);
        const cv::Rect region =
            ReachableRegion(window, model.widths[l] / 2 + 2, model.heights[l] / 2 + 2, image.size());
        cv::Mat gx, gy;
        GradientsOf(image, region, gxBuffer, gyBuffer, magBuffer, gx, gy);
        cv::Point p;
        best.score = ScoreShape(model, l, gx, gy, window, p);
        best.x = p.x;
        best.y = p.y;
    }
    best.angle = 0.0f;
    return best;
}

LevelBest SearchShapeRotated(const std::vector<cv::Mat> &pyramid, const ShapeModel &model,
                             const SearchParams &params, const cv::Rect &coarsest, cv::Mat &gxBuffer,
                             cv::Mat &gyBuffer, cv::Mat &magBuffer)
{
    const int levels = model.levels;
    std::vector<float> steps(levels);
    steps[0] = params.angleStep;
    for (int l = 1; l < levels; ++l)
        steps[l] = 2.0f * steps[l - 1];

    std::vector<int> ox, oy;
    std::vector<float> rgx, rgy;
    LevelBest previous;
    for (int l = levels - 1; l >= 0; --l) {
        const cv::Mat &image = pyramid[l];
        const bool coarse = l == levels - 1;
        const cv::Rect window = coarse ? coarsest : FinerWindow(previous.x, previous.y);
        const int margin = RotatedMargin(model, l);
        const cv::Rect region = ReachableRegion(window, margin, margin, image.size());
        cv::Mat gx, gy;
        GradientsOf(image, region, gxBuffer, gyBuffer, magBuffer, gx, gy);

        std::vector<float> angles;
        if (coarse) {
            angles = ShapeSearchAngles(params.startAngle, params.endAngle, steps[l]);
        } else {
            const float start = previous.angle - 2.0f * steps[l + 1];
            const float end = previous.angle + 2.0f * steps[l + 1];
            angles = ShapeSearchAngles(start, end, steps[l]);
        }
        LevelBest best;
        for (float a : angles) {
            RotateShapeLevel(model, l, a, ox, oy, rgx, rgy);
            cv::Point p;
            const float s = ScoreShapeRotated(ox, oy, rgx, rgy, gx, gy, window, coarse, best.score, p);
            if (s > best.score) {
                best.x = p.x;
                best.y = p.y;
                best.angle = a;
                best.score = s;
            }
        }
        previous = best;
    }
    return previous;
}
}  // namespace

void ShapeModel::Clear()
{
    levels = 0;
    widths.clear();
    heights.clear();
    counts.clear();
    xOffsets.clear();
    yOffsets.clear();
    gx.clear();
    gy.clear();
}

int ShapeLevelCount(int rows, int cols)
{
    const long shortest = std::min(rows, cols);
    int l = 1;
    while ((15L << l) <= shortest)
        ++l;
    return l;
}

std::vector<float> ShapeSearchAngles(float start, float end, float step)
{
    std::vector<float> angles;
    if (!(step > 0.0f)) {
        angles.push_back(start);
        return angles;
    }
    const int last = static_cast<int>((end - start) / step);
    for (int k = 0; k <= last; ++k)
        angles.push_back(start + static_cast<float>(k) * step);
    return angles;
}

void HalveImage(const cv::Mat &src, cv::Mat &dst)
{
    dst.create(src.rows / 2, src.cols / 2, CV_8UC1);
    for (int r = 0; r < dst.rows; ++r) {
        const uchar *a = src.ptr<uchar>(2 * r);
        const uchar *b = src.ptr<uchar>(2 * r + 1);
        uchar *d = dst.ptr<uchar>(r);
        for (int c = 0; c < dst.cols; ++c)
            d[c] = static_cast<uchar>((a[2 * c] + a[2 * c + 1] + b[2 * c] + b[2 * c + 1]) >> 2);
    }
}

void ComputeUnitGradients(const cv::Mat &image, cv::Mat &gx, cv::Mat &gy, cv::Mat &magnitude)
{
    gx.create(image.size(), CV_32F);
    gy.create(image.size(), CV_32F);
    magnitude.create(image.size(), CV_32F);
    ComputeUnitGradients(image, cv::Rect(0, 0, image.cols, image.rows), gx, gy, magnitude);
}

void ComputeUnitGradients(const cv::Mat &image, const cv::Rect &region, cv::Mat &gx, cv::Mat &gy,
                          cv::Mat &magnitude)
{
    const int rows = image.rows;
    const int cols = image.cols;
    // Mirrored neighbour without repeating the edge pixel (row -1 is row 1); a single row or column
    // is its own neighbour.
    auto before = [](int i, int n) { return i > 0 ? i - 1 : (n > 1 ? 1 : 0); };
    auto after = [](int i, int n) { return i < n - 1 ? i + 1 : (n > 1 ? n - 2 : 0); };
    const int c0 = std::max(region.x, 0);
    const int c1 = std::min(region.x + region.width, cols);
    const int r0 = std::max(region.y, 0);
    const int r1 = std::min(region.y + region.height, rows);
    if (c1 <= c0 || r1 <= r0)
        return;
    const int width = c1 - c0;
    for (int r = r0; r < r1; ++r) {
        const uchar *up = image.ptr<uchar>(before(r, rows));
        const uchar *mid = image.ptr<uchar>(r);
        const uchar *down = image.ptr<uchar>(after(r, rows));
        float *ox = gx.ptr<float>(r) + c0;
        float *oy = gy.ptr<float>(r) + c0;
        float *om = magnitude.ptr<float>(r) + c0;
        auto derivatives = [&](int c, int cm, int cp) {
            ox[c - c0] = static_cast<float>((up[cp] + 2 * mid[cp] + down[cp]) - (up[cm] + 2 * mid[cm] + down[cm]));
            oy[c - c0] = static_cast<float>((down[cm] + 2 * down[c] + down[cp]) - (up[cm] + 2 * up[c] + up[cp]));
        };
        const int inner0 = std::max(c0, 1);
        const int inner1 = std::min(c1, cols - 1);
        if (c0 < inner0)
            derivatives(c0, before(c0, cols), after(c0, cols));
        for (int c = inner0; c < inner1; ++c)
            derivatives(c, c - 1, c + 1);
        for (int c = std::max(inner1, c0); c < c1; ++c)
            derivatives(c, before(c, cols), after(c, cols));
        const cv::Mat rowX(1, width, CV_32F, ox), rowY(1, width, CV_32F, oy);
        cv::Mat rowM(1, width, CV_32F, om);
        cv::magnitude(rowX, rowY, rowM);
        for (int k = 0; k < width; ++k) {
            const float m = om[k];
            ox[k] = m != 0.0f ? ox[k] / m : 0.0f;
            oy[k] = m != 0.0f ? oy[k] / m : 0.0f;
        }
    }
    const int cornerRows[2] = {0, rows - 1};
    const int cornerCols[2] = {0, cols - 1};
    for (int r : cornerRows)
        for (int c : cornerCols)
            if (r >= r0 && r < r1 && c >= c0 && c < c1)
                gx.at<float>(r, c) = gy.at<float>(r, c) = magnitude.at<float>(r, c) = 0.0f;
}

void ExtractEdges(const cv::Mat &image, cv::Mat &edges)
{
    const int rows = image.rows;
    const int cols = image.cols;
    edges = cv::Mat::zeros(rows, cols, CV_8UC1);
    if (rows < 3 || cols < 3)
        return;
    cv::Mat sx, sy;
    cv::Sobel(image, sx, CV_32F, 1, 0, 3);
    cv::Sobel(image, sy, CV_32F, 0, 1, 3);

    cv::Mat mag = cv::Mat::zeros(rows, cols, CV_32F);
    cv::Mat dir(rows, cols, CV_8UC1, cv::Scalar(NoDirection));
    for (int r = 1; r < rows - 1; ++r) {
        const float *px = sx.ptr<float>(r);
        const float *py = sy.ptr<float>(r);
        float *m = mag.ptr<float>(r);
        uchar *d = dir.ptr<uchar>(r);
        for (int c = 1; c < cols - 1; ++c) {
            m[c] = std::sqrt(px[c] * px[c] + py[c] * py[c]);
            if (m[c] == 0.0f)
                continue;
            const float a = cv::fastAtan2(py[c], px[c]);
            if (a <= 22.5f || a >= 337.5f || (a >= 157.5f && a <= 202.5f))
                d[c] = 0;
            else if ((a >= 22.5f && a <= 67.5f) || (a >= 202.5f && a <= 247.5f))
                d[c] = 45;
            else if ((a >= 67.5f && a <= 112.5f) || (a >= 247.5f && a <= 292.5f))
                d[c] = 90;
            else
                d[c] = 135;
        }
    }

    cv::Mat weak = cv::Mat::zeros(rows, cols, CV_8UC1);
    for (int r = 1; r < rows - 1; ++r) {
        for (int c = 1; c < cols - 1; ++c) {
            const uchar d = dir.at<uchar>(r, c);
            if (d == NoDirection)
                continue;
            int r1 = r, c1 = c - 1, r2 = r, c2 = c + 1;
            if (d == 45) {
                r1 = r - 1; c1 = c - 1; r2 = r + 1; c2 = c + 1;
            } else if (d == 90) {
                r1 = r - 1; c1 = c; r2 = r + 1; c2 = c;
            } else if (d == 135) {
                r1 = r - 1; c1 = c + 1; r2 = r + 1; c2 = c - 1;
            }
            const float m = mag.at<float>(r, c);
            if (m > mag.at<float>(r1, c1) && m > mag.at<float>(r2, c2) && m >= WeakEdge) {
                if (m >= StrongEdge)
                    edges.at<uchar>(r, c) = 255;
                else
                    weak.at<uchar>(r, c) = 1;
            }
        }
    }

    // Hysteresis: a connected run of weak pixels is kept when any of it touches a strong pixel.
    const cv::Mat strong = edges.clone();
    std::vector<cv::Point> stack, component;
    for (int r = 1; r < rows - 1; ++r) {
        for (int c = 1; c < cols - 1; ++c) {
            if (!weak.at<uchar>(r, c))
                continue;
            weak.at<uchar>(r, c) = 0;
            stack.assign(1, cv::Point(c, r));
            component.clear();
            bool touchesStrong = false;
            while (!stack.empty()) {
                const cv::Point p = stack.back();
                stack.pop_back();
                component.push_back(p);
                for (int y = p.y - 1; y <= p.y + 1; ++y) {
                    for (int x = p.x - 1; x <= p.x + 1; ++x) {
                        if (y < 0 || y >= rows || x < 0 || x >= cols)
                            continue;
                        if (strong.at<uchar>(y, x))
                            touchesStrong = true;
                        if (weak.at<uchar>(y, x)) {
                            weak.at<uchar>(y, x) = 0;
                            stack.emplace_back(x, y);
                        }
                    }
                }
            }
            if (touchesStrong)
                for (const cv::Point &p : component)
                    edges.at<uchar>(p.y, p.x) = 255;
        }
    }
}

void BuildShapeModel(cv::Mat &templ, const cv::Mat &mask, ShapeModel &model)
{
    model.Clear();
    if (templ.empty() || templ.type() != CV_8UC1)
        return;
    const bool useMask = !mask.empty();
    if (useMask && (mask.size() != templ.size() || mask.type() != CV_8UC1)) {
        qWarning("shape model: mask %dx%d does not fit template %dx%d, mask ignored", mask.cols, mask.rows,
                 templ.cols, templ.rows);
    }
    const bool maskFits = useMask && mask.size() == templ.size() && mask.type() == CV_8UC1;

    const int levels = ShapeLevelCount(templ.rows, templ.cols);
    cv::Mat filtered;
    cv::medianBlur(templ, filtered, 3);
    filtered.copyTo(templ);

    std::vector<cv::Mat> pyramid(levels), maskPyramid;
    pyramid[0] = templ;
    for (int l = 1; l < levels; ++l)
        HalveImage(pyramid[l - 1], pyramid[l]);
    if (maskFits) {
        maskPyramid.resize(levels);
        maskPyramid[0] = mask;
        for (int l = 1; l < levels; ++l)
            HalveImage(maskPyramid[l - 1], maskPyramid[l]);
    }

    model.levels = levels;
    model.widths.assign(levels, 0);
    model.heights.assign(levels, 0);
    model.counts.assign(levels, 0);
    model.xOffsets.assign(levels, {});
    model.yOffsets.assign(levels, {});
    model.gx.assign(levels, {});
    model.gy.assign(levels, {});

    for (int l = levels - 1; l >= 0; --l) {
        const cv::Mat &image = pyramid[l];
        const int w = image.cols;
        const int h = image.rows;
        cv::Mat ugx, ugy, mag;
        ComputeUnitGradients(image, ugx, ugy, mag);

        cv::Mat edges;
        if (l == levels - 1) {
            ExtractEdges(image, edges);
        } else {
            double f = (140 * (levels - 1 - l)) / (levels - 1) + 60;
            cv::Canny(image, edges, 2.0 * f / 3.0, f, 3, false);
            int found = cv::countNonZero(edges);
            if (found < MinCannyEdgePixels) {
                // Weak-contrast level: lower the thresholds until a small share of the level is edge.
                const double wanted = (0.015 * l / levels + 0.015) * w * h;
                while (wanted > found && f > 10) {
                    f = 0.8 * f;
                    cv::Canny(image, edges, 2.0 * f / 3.0, f, 3, false);
                    found = cv::countNonZero(edges);
                }
            }
        }

        std::vector<float> &xs = model.xOffsets[l];
        std::vector<float> &ys = model.yOffsets[l];
        std::vector<float> &gxs = model.gx[l];
        std::vector<float> &gys = model.gy[l];
        for (int r = 0; r < h; ++r) {
            const uchar *e = edges.ptr<uchar>(r);
            const uchar *m = maskFits ? maskPyramid[l].ptr<uchar>(r) : nullptr;
            for (int c = 0; c < w; ++c) {
                if (!e[c] || (m && !m[c]))
                    continue;
                xs.push_back(static_cast<float>(c) - 0.5f * w);
                ys.push_back(static_cast<float>(r) - 0.5f * h);
                gxs.push_back(ugx.at<float>(r, c));
                gys.push_back(ugy.at<float>(r, c));
            }
        }
        model.widths[l] = w;
        model.heights[l] = h;
        model.counts[l] = static_cast<int>(xs.size());
    }
}

float ScoreShape(const ShapeModel &model, int level, const cv::Mat &gx, const cv::Mat &gy,
                 const cv::Rect &window, cv::Point &best)
{
    best = cv::Point(0, 0);
    const int count = model.counts[level];
    if (count == 0)
        return 0.0f;  // nothing to agree with: never a match
    const int cols = gx.cols;
    const int rows = gx.rows;
    // Offsets are whole or end in .5 (odd sizes); roundf on a non-negative position then equals
    // floor(offset + 0.5) added to the centre, and a position of -0.5 rounds to -1, outside.
    const int lowX = (model.widths[level] & 1) ? 1 : 0;
    const int lowY = (model.heights[level] & 1) ? 1 : 0;
    const std::vector<float> &xs = model.xOffsets[level];
    const std::vector<float> &ys = model.yOffsets[level];
    const float *mgx = model.gx[level].data();
    const float *mgy = model.gy[level].data();
    std::vector<int> ix(count), iy(count), lin(count);
    const size_t stride = gx.step1();
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < count; ++k) {
        ix[k] = static_cast<int>(std::floor(xs[k] + 0.5f));
        iy[k] = static_cast<int>(std::floor(ys[k] + 0.5f));
        lin[k] = iy[k] * static_cast<int>(stride) + ix[k];
        minX = k ? std::min(minX, ix[k]) : ix[k];
        maxX = k ? std::max(maxX, ix[k]) : ix[k];
        minY = k ? std::min(minY, iy[k]) : iy[k];
        maxY = k ? std::max(maxY, iy[k]) : iy[k];
    }
    const float *gxBase = gx.ptr<float>(0);
    const float *gyBase = gy.ptr<float>(0);
    float bestScore = 0.0f;
    for (int cy = window.y; cy < window.y + window.height; ++cy) {
        for (int cx = window.x; cx < window.x + window.width; ++cx) {
            float sum = 0.0f;
            const bool inside = cx + minX >= lowX && cx + maxX < cols && cy + minY >= lowY && cy + maxY < rows;
            if (inside) {
                const long centre = static_cast<long>(cy) * static_cast<long>(stride) + cx;
                const float *bx = gxBase + centre;
                const float *by = gyBase + centre;
                for (int k = 0; k < count; ++k)
                    sum += mgx[k] * bx[lin[k]] + mgy[k] * by[lin[k]];
            } else {
                for (int k = 0; k < count; ++k) {
                    const int px = cx + ix[k];
                    const int py = cy + iy[k];
                    if (px < lowX || px >= cols || py < lowY || py >= rows)
                        continue;
                    const size_t at = static_cast<size_t>(py) * stride + static_cast<size_t>(px);
                    sum += mgx[k] * gxBase[at] + mgy[k] * gyBase[at];
                }
            }
            const float score = sum / static_cast<float>(count);
            if (score > bestScore) {
                bestScore = score;
                best = cv::Point(cx, cy);
            }
        }
    }
    return bestScore;
}

void RotateShapeLevel(const ShapeModel &model, int level, float angle, std::vector<int> &xOffsets,
                      std::vector<int> &yOffsets, std::vector<float> &gx, std::vector<float> &gy)
{
    const double radians = static_cast<double>(angle) * CV_PI / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const int count = model.counts[level];
    xOffsets.resize(count);
    yOffsets.resize(count);
    gx.resize(count);
    gy.resize(count);
    const std::vector<float> &xs = model.xOffsets[level];
    const std::vector<float> &ys = model.yOffsets[level];
    const std::vector<float> &mgx = model.gx[level];
    const std::vector<float> &mgy = model.gy[level];
    // Offsets of an odd-sized level end in .5: the unrotated score puts such a point on the pixel
    // offset + 0.5 (the template centre lies half a pixel right of and below the candidate centre).
    // Rotating about that same centre keeps every point off the rounding boundary; rounding the bare
    // .5 offsets instead bends the model by a pixel at small angles and biases the found angle.
    const float hx = (model.widths[level] & 1) ? 0.5f : 0.0f;
    const float hy = (model.heights[level] & 1) ? 0.5f : 0.0f;
    for (int k = 0; k < count; ++k) {
        xOffsets[k] = static_cast<int>(std::floor(xs[k] * c - ys[k] * s + hx + 0.5f));
        yOffsets[k] = static_cast<int>(std::floor(xs[k] * s + ys[k] * c + hy + 0.5f));
        gx[k] = mgx[k] * c - mgy[k] * s;
        gy[k] = mgx[k] * s + mgy[k] * c;
    }
}

float ScoreShapeRotated(const std::vector<int> &xOffsets, const std::vector<int> &yOffsets,
                        const std::vector<float> &modelGx, const std::vector<float> &modelGy, const cv::Mat &gx,
                        const cv::Mat &gy, const cv::Rect &window, bool prune, float threshold, cv::Point &best)
{
    best = prune ? cv::Point(window.x, window.y) : cv::Point(0, 0);
    const int count = static_cast<int>(xOffsets.size());
    if (count == 0)
        return 0.0f;
    const int cols = gx.cols;
    const int rows = gx.rows;
    const size_t stride = gx.step1();
    std::vector<int> lin(count);
    int minX = xOffsets[0], maxX = xOffsets[0], minY = yOffsets[0], maxY = yOffsets[0];
    for (int k = 0; k < count; ++k) {
        lin[k] = yOffsets[k] * static_cast<int>(stride) + xOffsets[k];
        minX = std::min(minX, xOffsets[k]);
        maxX = std::max(maxX, xOffsets[k]);
        minY = std::min(minY, yOffsets[k]);
        maxY = std::max(maxY, yOffsets[k]);
    }
    const float *mgx = modelGx.data();
    const float *mgy = modelGy.data();
    const float *gxBase = gx.ptr<float>(0);
    const float *gyBase = gy.ptr<float>(0);
    const float n = static_cast<float>(count);
    const float bound = n * threshold;
    float bestScore = 0.0f;
    for (int cy = window.y; cy < window.y + window.height; ++cy) {
        for (int cx = window.x; cx < window.x + window.width; ++cx) {
            float sum = 0.0f;
            bool abandoned = false;
            const bool inside = cx + minX >= 0 && cx + maxX < cols && cy + minY >= 0 && cy + maxY < rows;
            if (inside) {
                const long centre = static_cast<long>(cy) * static_cast<long>(stride) + cx;
                const float *bx = gxBase + centre;
                const float *by = gyBase + centre;
                if (prune) {
                    for (int k = 0; k < count; ++k) {
                        sum += mgx[k] * bx[lin[k]] + mgy[k] * by[lin[k]];
                        // The points still to come add at most 1 each.
                        if (bound > static_cast<float>(count - k) + sum) {
                            abandoned = true;
                            break;
                        }
                    }
                } else {
                    for (int k = 0; k < count; ++k)
                        sum += mgx[k] * bx[lin[k]] + mgy[k] * by[lin[k]];
                }
            } else {
                for (int k = 0; k < count; ++k) {
                    const int px = cx + xOffsets[k];
                    const int py = cy + yOffsets[k];
                    if (px < 0 || px >= cols || py < 0 || py >= rows)
                        continue;
                    const size_t at = static_cast<size_t>(py) * stride + static_cast<size_t>(px);
                    sum += mgx[k] * gxBase[at] + mgy[k] * gyBase[at];
                    if (prune && bound > static_cast<float>(count - k) + sum) {
                        abandoned = true;
                        break;
                    }
                }
            }
            const float score = abandoned ? 0.0f : sum / n;
            if (score > bestScore) {
                bestScore = score;
                best = cv::Point(cx, cy);
            }
        }
    }
    return bestScore;
}

bool FindShapeModel(const cv::Mat &image, const ShapeModel &model, const SearchParams &params, bool rotate,
                    float (&position)[2], float &angle, float *score)
{
    position[0] = position[1] = 0.0f;
    angle = 0.0f;
    if (score)
        *score = 0.0f;
    if (model.levels < 1 || image.empty() || image.type() != CV_8UC1)
        return false;
    // A target larger than the image cannot be in it; searching would give no or reversed windows.
    if (image.cols < model.widths[0] || image.rows < model.heights[0])
        return false;

    std::vector<cv::Mat> pyramid(model.levels);
    pyramid[0] = image;
    for (int l = 1; l < model.levels; ++l)
        HalveImage(pyramid[l - 1], pyramid[l]);
    const cv::Rect coarsest = CoarsestWindow(model, pyramid[model.levels - 1]);
    if (coarsest.area() <= 0)
        return false;

    // One set of gradient buffers of the search image's size, reused by every level; only the part
    // that the candidates of a level can reach is computed.
    // Kept between searches of the same thread, so that a frame does not pay for fresh pages.
    thread_local cv::Mat gxStore, gyStore, magStore;
    if (gxStore.rows < image.rows || gxStore.cols < image.cols) {
        const cv::Size size(std::max(gxStore.cols, image.cols), std::max(gxStore.rows, image.rows));
        gxStore.create(size, CV_32F);
        gyStore.create(size, CV_32F);
        magStore.create(size, CV_32F);
    }
    const cv::Rect used(0, 0, image.cols, image.rows);
    cv::Mat gxBuffer = gxStore(used), gyBuffer = gyStore(used), magBuffer = magStore(used);
    const LevelBest best = rotate
        ? SearchShapeRotated(pyramid, model, params, coarsest, gxBuffer, gyBuffer, magBuffer)
        : SearchShape(pyramid, model, coarsest, gxBuffer, gyBuffer, magBuffer);
    if (score)
        *score = best.score;
    if (params.minScore > best.score)
        return false;
    position[0] = static_cast<float>(best.x);
    position[1] = static_cast<float>(best.y);
    angle = best.angle;
    return true;
}

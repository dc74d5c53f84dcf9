// Target locator: mode choice at set-up, edge-shape and grey-pyramid searches per frame.
#include "vision/models/targetlocator.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

bool TargetLocator::Setup(const cv::Mat &templ, double scorePercent, int newAngleLow, int newAngleRange, int refX,
                          int refY, uint8_t newFlag, int newGrey, const cv::Mat &mask, int newParameter, int levels)
{
    templatePyramid.clear();
    parameter = newParameter;
    grey = newGrey;
    flag = newFlag;
    angleLow = newAngleLow;
    angleRange = newAngleRange;
    minimumScore = scorePercent / 100.0;
    referenceX = refX;
    referenceY = refY;
    cv::Mat templateCopy = templ.clone();
    const cv::Mat maskCopy = mask.clone();
    pyramidLevels = levels > 0 ? levels : DefaultPyramidLevels;
    ready = false;
    if (templateCopy.empty() || templateCopy.type() != CV_8UC1)
        return false;

    const bool greyPicked = grey >= 1 && grey <= 254;
    if (angleLow == 0 && angleRange == 0 && grey == 0) {
        mode = GreyPyramid;
        referenceX -= templateCopy.cols / 2;
        referenceY -= templateCopy.rows / 2;
        templatePyramid.push_back(templateCopy);
        for (int l = 0; l < pyramidLevels; ++l) {
            cv::Mat down;
            cv::pyrDown(templatePyramid.back(), down);
            templatePyramid.push_back(down);
        }
    } else if (angleLow == 0 && angleRange == 0 && greyPicked) {
        mode = GreyFixed;
    } else if (angleLow < angleRange && greyPicked) {
        mode = GreyRotated;
    } else if (angleLow == 0 && angleRange == 0) {
        mode = Shape;
        BuildShapeModel(templateCopy, maskCopy, shapeModel);
    } else if (angleLow < angleRange) {
        mode = ShapeRotated;
        BuildShapeModel(templateCopy, maskCopy, shapeModel);
    } else {
        return false;
    }
    ready = true;
    return true;
}

bool TargetLocator::Locate(const cv::Mat &image, int, int &dx, int &dy, double &score, double &angle)
{
    if (!ready)
        return false;
    if (mode == GreyPyramid) {
        int x = 0, y = 0;
        const bool found = MatchPyramid(image, x, y, score);
        dx = -x;
        dy = -y;
        angle = 0.0;
        return found;
    }
    if (mode != Shape && mode != ShapeRotated)
        return false;

    SearchParams params;
    params.minScore = ShapeMinScore;
    params.angleStep = ShapeAngleStep;
    const bool rotate = mode == ShapeRotated;
    params.startAngle = rotate ? static_cast<float>(-angleRange) : 0.0f;
    params.endAngle = rotate ? static_cast<float>(angleRange) : 0.0f;
    float position[2];
    float found = 0.0f;
    const bool ok = FindShapeModel(image, shapeModel, params, rotate, position, found);
    dx = static_cast<int>(static_cast<float>(referenceX) - position[0]);
    dy = static_cast<int>(static_cast<float>(referenceY) - position[1]);
    score = 0.0;
    angle = rotate ? found : 0.0;
    return ok;
}

bool TargetLocator::MatchPyramid(const cv::Mat &image, int &x, int &y, double &score) const
{
    x = y = 0;
    score = 0.0;
    if (image.empty() || templatePyramid.empty())
        return false;
    const int top = static_cast<int>(templatePyramid.size()) - 1;
    std::vector<cv::Mat> pyramid{image};
    for (int l = 0; l < top; ++l) {
        cv::Mat down;
        cv::pyrDown(pyramid.back(), down);
        pyramid.push_back(down);
    }
    int bx = 0, by = 0;
    double best = 0.0;
    for (int l = top; l >= 0; --l) {
        const cv::Mat &t = templatePyramid[l];
        const cv::Mat &im = pyramid[l];
        cv::Rect window(0, 0, im.cols, im.rows);
        if (l < top) {
            // Three positions each way around twice the coarser best; at the right or bottom border the
            // window moves inwards so that the template still fits.
            const int wantW = t.cols + 2;
            const int wantH = t.rows + 2;
            int left = std::max(0, 2 * bx - 1);
            int topY = std::max(0, 2 * by - 1);
            left = std::max(0, std::min(left, im.cols - wantW));
            topY = std::max(0, std::min(topY, im.rows - wantH));
            window = cv::Rect(left, topY, std::min(wantW, im.cols - left), std::min(wantH, im.rows - topY));
        }
        if (window.width < t.cols || window.height < t.rows)
            return false;
        cv::Mat result;
        cv::matchTemplate(im(window), t, result, cv::TM_CCOEFF_NORMED);
        double maxValue = 0.0;
        cv::Point maxPlace;
        cv::minMaxLoc(result, nullptr, &maxValue, nullptr, &maxPlace);
        bx = maxPlace.x + window.x;
        by = maxPlace.y + window.y;
        best = maxValue;
    }
    x = bx - referenceX;
    y = by - referenceY;
    score = best;
    return score >= minimumScore;
}

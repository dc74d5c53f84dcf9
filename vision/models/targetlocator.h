// Finds a position's positioning target in the search window of a frame: by its edge shape (with or
// without rotation) or by grey-value correlation over a pyramid.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/models/shapemodel.h"

class TargetLocator
{
public:
    enum Mode { GreyPyramid = 0, GreyFixed = 1, GreyRotated = 2, Shape = 3, ShapeRotated = 4 };
    // A shape match needs at least this score (mean gradient agreement).
    static constexpr float ShapeMinScore = 0.1f;
    static constexpr float ShapeAngleStep = 0.1f;
    static constexpr int DefaultPyramidLevels = 5;

    TargetLocator() = default;

    // Replaces the set-up; true when the locator is ready afterwards. The mask (template's size or
    // empty) limits the template edges the shape model uses.
    bool Setup(const cv::Mat &templ, double scorePercent, int angleLow, int angleRange, int refX, int refY,
               uint8_t flag, int grey, const cv::Mat &mask, int parameter, int levels);
    // Searches the 8-bit image; true when found. dx, dy: reference point minus the found target centre
    // (image coordinates); score only in the grey-value mode; angle in degrees in the rotated mode.
    bool Locate(const cv::Mat &image, int flag, int &dx, int &dy, double &score, double &angle);
    bool IsReady() const { return ready; }

    int CurrentMode() const { return mode; }
    int PyramidLevels() const { return pyramidLevels; }
    int ReferenceX() const { return referenceX; }
    int Parameter() const { return parameter; }
    const ShapeModel &Model() const { return shapeModel; }

private:
    // Grey-value search: top-left of the best match at full size, and its correlation.
    bool MatchPyramid(const cv::Mat &image, int &x, int &y, double &score) const;

    bool ready = false;
    int32_t angleLow = 0;
    int32_t angleRange = 0;
    int32_t pyramidLevels = DefaultPyramidLevels;
    int32_t referenceX = 0;
    int32_t referenceY = 0;
    int32_t mode = GreyPyramid;
    int32_t grey = 0;
    int32_t parameter = 0;
    double minimumScore = 0.0;
    uint8_t flag = 0;
    std::vector<cv::Mat> templatePyramid;
    ShapeModel shapeModel;
};

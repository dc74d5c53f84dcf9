// Edge shape model of a positioning target: per pyramid level the edge points with their unit gradients,
// and the coarse-to-fine search that finds the target (and its rotation) by gradient agreement.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "vision/models/searchparams.h"

class ShapeModel
{
public:
    void Clear();

    int levels = 0;
    std::vector<int> widths;
    std::vector<int> heights;
    std::vector<int> counts;
    // Per level and point: position minus half the level's size, and the unit gradient.
    std::vector<std::vector<float>> xOffsets;
    std::vector<std::vector<float>> yOffsets;
    std::vector<std::vector<float>> gx;
    std::vector<std::vector<float>> gy;
};

// The smallest L >= 1 with 15 * 2^L > min(rows, cols): the coarsest level is 15..30 pixels short side.
int ShapeLevelCount(int rows, int cols);

// start + k * step for k = 0 .. truncate((end - start) / step), in single precision.
std::vector<float> ShapeSearchAngles(float start, float end, float step);

// dst := src halved by 2 x 2 averaging (truncated); an odd last row or column is dropped.
void HalveImage(const cv::Mat &src, cv::Mat &dst);

// 3 x 3 Sobel gradients (mirrored border) turned into unit vectors, and their magnitude; corners 0.
// The region variant fills only `region` of the three images, which must already have image's size.
void ComputeUnitGradients(const cv::Mat &image, cv::Mat &gx, cv::Mat &gy, cv::Mat &magnitude);
void ComputeUnitGradients(const cv::Mat &image, const cv::Rect &region, cv::Mat &gx, cv::Mat &gy,
                          cv::Mat &magnitude);

// Edges of the coarsest template level: non-maximum suppression on quantised directions and
// hysteresis between 25 and 50.
void ExtractEdges(const cv::Mat &image, cv::Mat &edges);

// Replaces the model with one built from the template (median-filtered in place: pass a copy) and
// the optional mask (non-zero where edges may count; of the template's size).
void BuildShapeModel(cv::Mat &templ, const cv::Mat &mask, ShapeModel &model);

// Best candidate centre of `window` (x, y .. x + width - 1, y + height - 1) at one level, with the
// model unrotated; gx, gy are the unit gradients of the level image. Score 0 and (0, 0) when no
// candidate scores above 0.
float ScoreShape(const ShapeModel &model, int level, const cv::Mat &gx, const cv::Mat &gy,
                 const cv::Rect &window, cv::Point &best);

// One model level rotated by `angle` degrees (clockwise on screen): integer offsets, rotated gradients.
void RotateShapeLevel(const ShapeModel &model, int level, float angle, std::vector<int> &xOffsets,
                      std::vector<int> &yOffsets, std::vector<float> &gx, std::vector<float> &gy);

// Window score of a rotated level. With `prune` (coarsest level) a candidate is abandoned as soon as
// it cannot beat `threshold`, and the window's first candidate is the fallback best; without, (0, 0).
float ScoreShapeRotated(const std::vector<int> &xOffsets, const std::vector<int> &yOffsets,
                        const std::vector<float> &modelGx, const std::vector<float> &modelGy, const cv::Mat &gx,
                        const cv::Mat &gy, const cv::Rect &window, bool prune, float threshold, cv::Point &best);

// Searches the image for the model; true when the best score reaches params.minScore. position is the
// found template centre in image coordinates, angle the rotation (0 without). On false: (0, 0), 0.
// A search image smaller than the model, or a model without levels, is never found.
bool FindShapeModel(const cv::Mat &image, const ShapeModel &model, const SearchParams &params, bool rotate,
                    float (&position)[2], float &angle, float *score = nullptr);

// Similarity of a frame's ROI to the templates' ROI: best Pearson correlation of the masked grey values, in percent.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

// Correlation coefficient of a and the first a.size() values of b; 1 for two constant vectors, 0 for one.
double PearsonCorrelation(const std::vector<float> &a, const std::vector<float> &b);

class SimilarityModel
{
public:
    SimilarityModel() = default;

    void SetMask(int width, int height, const cv::Mat &mask);
    // Keeps an own copy of one 8-bit template crop of the mask's size.
    void AddImage(const cv::Mat &crop);
    // Turns the kept crops into template vectors and drops the crops.
    void Train();
    void Clear();
    // Best correlation with any template, 0..100; out (8-bit, in's size) is cleared.
    float Score(const cv::Mat &in, cv::Mat &out) const;

    int VectorCount() const { return static_cast<int>(vectors.size()); }

private:
    // The image's bytes at the mask's non-zero positions, row by row.
    std::vector<float> MaskedVector(const cv::Mat &image) const;

    cv::Mat mask;
    size_t maskCount = 0;  // set pixels of the mask, the length of every vector
    std::vector<cv::Mat> images;
    std::vector<std::vector<float>> vectors;
};

// Per-pixel model of one defect ROI, learnt from the template crops: a grey band per pixel, or the crops themselves.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

class DefectModel
{
public:
    enum Mode { BandMode = 0, BestOfNMode = 2 };
    // The difference factor that selects best-of-N instead of a band.
    static constexpr int BestOfNFactor = 4;

    DefectModel() = default;

    // Sizes and clears the model for a ROI of width x height pixels; the mask marks examined pixels.
    void Init(int width, int height, const cv::Mat &mask, int mode);
    // Keeps a copy of one 8-bit template crop of the ROI's size.
    void AddSample(const cv::Mat &sample);
    // Builds the model from the kept samples; factor 4 keeps them for best-of-N comparison.
    void Train(int tolerance, int factor, int cannyLow, int cannyHigh);
    // When trained: out (8-bit, in's size, allocated by the caller) := 255 at defect pixels, else 0.
    void Compare(const cv::Mat &in, cv::Mat &out);
    void Reset();
    bool IsTrained() const { return trained; }

    int CurrentMode() const { return mode; }
    const cv::Mat &Upper() const { return upper; }
    const cv::Mat &Lower() const { return lower; }
    int SampleCount() const { return static_cast<int>(samples.size()); }

private:
    void TrainBand(int tolerance, int factor);

    bool trained = false;
    cv::Mat sum;
    cv::Mat mean;
    cv::Mat deviation;
    cv::Mat upper;
    cv::Mat lower;
    cv::Mat mask;
    std::vector<cv::Mat> samples;
    std::vector<cv::Mat> differenceMaps;
    double cannyHigh = 0;
    double cannyLow = 0;
    int mode = BandMode;
    int tolerance = 0;
};

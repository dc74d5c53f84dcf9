// Per-pixel model of one defect ROI: band training, best-of-N comparison.
#include "vision/models/defectmodel.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

void DefectModel::Init(int width, int height, const cv::Mat &roiMask, int newMode)
{
    sum = cv::Mat::zeros(height, width, CV_32F);
    mean = cv::Mat::zeros(height, width, CV_32F);
    deviation = cv::Mat::zeros(height, width, CV_32F);
    upper = cv::Mat::zeros(height, width, CV_8U);
    lower = cv::Mat::zeros(height, width, CV_8U);
    mask.create(height, width, CV_8U);
    roiMask.copyTo(mask);
    mode = newMode;
}

void DefectModel::AddSample(const cv::Mat &sample)
{
    samples.push_back(sample.clone());
    cv::accumulate(sample, sum);
}

void DefectModel::Train(int newTolerance, int factor, int newCannyLow, int newCannyHigh)
{
    cannyLow = newCannyLow;
    cannyHigh = newCannyHigh;
    if (factor == BestOfNFactor) {
        mode = BestOfNMode;
        trained = true;
        tolerance = newTolerance;
        differenceMaps.clear();
        for (size_t k = 0; k < samples.size(); ++k)
            differenceMaps.emplace_back(samples.front().size(), CV_8U, cv::Scalar(0));
        return;
    }
    mode = BandMode;
    TrainBand(newTolerance, factor);
    trained = true;
    samples.clear();
}

void DefectModel::TrainBand(int tol, int factor)
{
    const int n = static_cast<int>(samples.size());
    if (n == 0) {
        // Nothing learnt: accept every value rather than divide by a zero sample count.
        lower.setTo(0);
        upper.setTo(0);
        upper.setTo(255, mask);
        return;
    }
    if (n == 1) {
        cv::Mat edges;
        cv::Canny(samples.front(), edges, cannyLow, cannyHigh, 3, false);
        factor = std::max(1, factor);
        const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(factor, factor));
        cv::dilate(edges, edges, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT,
                   cv::morphologyDefaultBorderValue());
        edges.convertTo(deviation, CV_32F);
        sum.copyTo(mean);
    } else {
        mean = sum / n;
        cv::Mat squares = cv::Mat::zeros(sum.size(), CV_32F);
        cv::Mat diff;
        for (const cv::Mat &s : samples) {
            s.convertTo(diff, CV_32F);
            diff = mean - diff;
            cv::accumulateSquare(diff, squares);
        }
        cv::sqrt(squares / n, deviation);
    }

    const bool spanOfSamples = factor == 0 && n > 1;
    const float f = factor < 1 ? 2.0f : static_cast<float>(factor);
    for (int r = 0; r < mask.rows; ++r) {
        const uchar *m = mask.ptr<uchar>(r);
        const float *mu = mean.ptr<float>(r);
        const float *dev = deviation.ptr<float>(r);
        uchar *up = upper.ptr<uchar>(r);
        uchar *lo = lower.ptr<uchar>(r);
        for (int c = 0; c < mask.cols; ++c) {
            if (!m[c])
                continue;
            if (spanOfSamples) {
                int smallest = 255, largest = 0;
                for (const cv::Mat &s : samples) {
                    const int v = s.ptr<uchar>(r)[c];
                    smallest = std::min(smallest, v);
                    largest = std::max(largest, v);
                }
                up[c] = static_cast<uchar>(std::min(255, largest + tol));
                lo[c] = static_cast<uchar>(std::max(0, smallest - tol));
            } else {
                const float o = std::max(f * dev[c], static_cast<float>(tol));
                up[c] = static_cast<uchar>(std::min(255.0f, mu[c] + o));
                lo[c] = static_cast<uchar>(std::max(0.0f, mu[c] - o));
            }
        }
    }
}

void DefectModel::Compare(const cv::Mat &in, cv::Mat &out)
{
    if (!trained)
        return;
    if (mode == BandMode) {
        for (int r = 0; r < in.rows; ++r) {
            const uchar *p = in.ptr<uchar>(r);
            const uchar *m = mask.ptr<uchar>(r);
            const uchar *lo = lower.ptr<uchar>(r);
            const uchar *up = upper.ptr<uchar>(r);
            uchar *o = out.ptr<uchar>(r);
            for (int c = 0; c < in.cols; ++c)
                o[c] = (m[c] && (p[c] < lo[c] || p[c] > up[c])) ? 255 : 0;
        }
        return;
    }

    // Best-of-N: the template closest to the frame decides; with no template nothing is flagged.
    if (samples.empty()) {
        out.setTo(0);
        return;
    }
    long bestCount = 99999999;
    size_t best = 0;
    for (size_t k = 0; k < samples.size(); ++k) {
        cv::Mat &map = differenceMaps[k];
        long count = 0;
        for (int r = 0; r < in.rows; ++r) {
            const uchar *p = in.ptr<uchar>(r);
            const uchar *m = mask.ptr<uchar>(r);
            const uchar *s = samples[k].ptr<uchar>(r);
            uchar *d = map.ptr<uchar>(r);
            for (int c = 0; c < in.cols; ++c) {
                const int v = p[c];
                const bool differs = m[c] && (v < s[c] - tolerance || v > s[c] + tolerance);
                d[c] = differs ? 255 : 0;
                count += differs;
            }
        }
        if (count < bestCount) {
            bestCount = count;
            best = k;
        }
    }
    differenceMaps[best].copyTo(out);
}

void DefectModel::Reset()
{
    trained = false;
    if (mode == BestOfNMode) {
        samples.clear();
        differenceMaps.clear();
    }
}

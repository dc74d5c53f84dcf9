// Similarity of a frame's ROI to the templates' ROI by Pearson correlation.
#include "vision/models/similaritymodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

double PearsonCorrelation(const std::vector<float> &a, const std::vector<float> &b)
{
    const size_t n = a.size();
    if (n == 0 || b.size() < n)
        return 0.0;
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t k = 0; k < n; ++k) {
        const double x = a[k];
        const double y = b[k];
        sa += x;
        sb += y;
        saa += x * x;
        sbb += y * y;
        sab += x * y;
    }
    const double eps = std::numeric_limits<double>::epsilon();
    const double va = saa - sa * sa / n;
    const double vb = sbb - sb * sb / n;
    const double p = va * vb;
    if (std::fabs(p) > eps)
        return (sab - sa * sb / n) / std::sqrt(p);
    if (std::fabs(va) < eps && std::fabs(vb) < eps)
        return 1.0;
    return 0.0;
}

void SimilarityModel::SetMask(int width, int height, const cv::Mat &newMask)
{
    mask.create(height, width, CV_8U);
    newMask.copyTo(mask);
    maskCount = static_cast<size_t>(cv::countNonZero(mask));
}

void SimilarityModel::AddImage(const cv::Mat &crop)
{
    images.push_back(crop.clone());
}

void SimilarityModel::Train()
{
    for (const cv::Mat &image : images)
        vectors.push_back(MaskedVector(image));
    images.clear();
}

void SimilarityModel::Clear()
{
    vectors.clear();
}

float SimilarityModel::Score(const cv::Mat &in, cv::Mat &out) const
{
    const std::vector<float> x = MaskedVector(in);
    double best = 0;
    for (const std::vector<float> &v : vectors) {
        const double r = PearsonCorrelation(v, x);
        if (!std::isnan(r))
            best = std::max(best, r);
    }
    out.setTo(0);
    return static_cast<float>(best * 100.0);
}

std::vector<float> SimilarityModel::MaskedVector(const cv::Mat &image) const
{
    std::vector<float> v;
    if (mask.empty() || image.size() != mask.size())
        return v;
    v.reserve(maskCount);
    for (int r = 0; r < mask.rows; ++r) {
        const uchar *m = mask.ptr<uchar>(r);
        const uchar *p = image.ptr<uchar>(r);
        for (int c = 0; c < mask.cols; ++c)
            if (m[c])
                v.push_back(p[c]);
    }
    return v;
}

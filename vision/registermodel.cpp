// Registration of a frame onto a position's template.
#include "vision/registermodel.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace {
constexpr double MinAxisScale = 0.5;
constexpr double MaxAxisScale = 2.0;
// Cosine of the angle between the mapped image axes; 0.25 is about 14 degrees away from square.
constexpr double MaxShearCosine = 0.25;
}  // namespace

void ComputeSiftFeatures(const RegisterModel &model, const cv::Mat &image, cv::detail::ImageFeatures &out,
                         int imageIndex)
{
    if (image.empty())
        return;
    const cv::Ptr<cv::Feature2D> sift = cv::SIFT::create(0, 3, 0.04, 10, 1.6);
    cv::Mat work;
    if (image.channels() == 3)
        cv::cvtColor(image, work, cv::COLOR_BGR2GRAY);
    else
        work = image;
    if (model.Scale() != 1.0f)
        cv::resize(work, work, cv::Size(0, 0), model.Scale(), model.Scale(), cv::INTER_LINEAR_EXACT);
    const cv::Mat &mask = model.Mask();
    const bool useMask = !mask.empty() && mask.type() == CV_8UC1 && mask.size() == work.size();
    if (useMask)
        cv::detail::computeImageFeatures(sift, work, out, mask);
    else
        cv::detail::computeImageFeatures(sift, work, out);
    out.img_idx = imageIndex;
}

RegisterModel::RegisterModel() : features(2) {}

bool RegisterModel::Prepare(const cv::Mat &templ, const cv::Mat &newMask, int minKeypoints)
{
    if (features.size() != 2)
        features.assign(2, cv::detail::ImageFeatures());
    const double pixels = static_cast<double>(templ.rows) * templ.cols;
    if (pixels == 0)
        return false;
    scale = std::min(1.0f, std::sqrt(static_cast<float>(WorkPixels) / static_cast<float>(pixels)));
    if (!newMask.empty()) {
        if (newMask.type() != CV_8UC1 || newMask.size() != templ.size())
            return false;
        if (scale != 1.0f)
            cv::resize(newMask, mask, cv::Size(0, 0), scale, scale, cv::INTER_LINEAR_EXACT);
        else
            mask = newMask.clone();
    } else {
        mask.release();
    }
    ComputeSiftFeatures(*this, templ, features[1], 1);
    return static_cast<int>(features[1].keypoints.size()) >= minKeypoints;
}

bool RegisterModel::Align(const cv::Mat &frame, cv::Mat &dst, float matchConf)
{
    last = Alignment();
    last.templateKeypoints = static_cast<int>(features[1].keypoints.size());
    if (frame.empty())
        return false;
    ComputeSiftFeatures(*this, frame, features[0], 0);
    last.frameKeypoints = static_cast<int>(features[0].keypoints.size());

    std::vector<cv::detail::MatchesInfo> pairwise;
    {
        cv::detail::BestOf2NearestMatcher matcher(false, matchConf, 6, 6);
        matcher(features, pairwise);
        matcher.collectGarbage();
    }
    // Pair (frame 0 -> template 1): query indices into the frame, train indices into the template.
    const size_t pairIndex = 0 * 2 + 1;
    if (pairwise.size() <= pairIndex)
        return false;
    const std::vector<cv::DMatch> &matches = pairwise[pairIndex].matches;
    last.matches = static_cast<int>(matches.size());
    if (matches.size() < 4)
        return false;

    std::vector<cv::Point2f> framePoints, templatePoints;
    framePoints.reserve(matches.size());
    templatePoints.reserve(matches.size());
    for (const cv::DMatch &m : matches) {
        framePoints.push_back(features[0].keypoints[m.queryIdx].pt / scale);
        templatePoints.push_back(features[1].keypoints[m.trainIdx].pt / scale);
    }
    std::vector<uchar> inlierMask;
    const cv::Mat h = cv::findHomography(framePoints, templatePoints, cv::RANSAC, 3.0, inlierMask, 2000, 0.995);
    if (h.empty())
        return false;
    last.homographyFound = true;
    last.homography = h.clone();
    last.inliers = static_cast<int>(std::count(inlierMask.begin(), inlierMask.end(), 1));
    // RANSAC also returns a model fitted to a handful of chance matches; such a warp would move the
    // part and the ROIs apart, which is worse than not aligning at all.
    last.plausible = PlausibleHomography(h, frame.size());
    if (!last.plausible)
        return false;
    cv::warpPerspective(frame, dst, h, frame.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    return true;
}

bool RegisterModel::PlausibleHomography(const cv::Mat &h, const cv::Size &frameSize)
{
    if (h.rows != 3 || h.cols != 3)
        return false;
    cv::Mat m;
    h.convertTo(m, CV_64F);
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(m.at<double>(i / 3, i % 3)))
            return false;
    const double w = m.at<double>(2, 2);
    if (std::fabs(w) < 1e-12)
        return false;
    m /= w;
    const double a = m.at<double>(0, 0), b = m.at<double>(0, 1);
    const double c = m.at<double>(1, 0), d = m.at<double>(1, 1);
    const double det = a * d - b * c;
    if (!(det >= MinAxisScale && det <= MaxAxisScale))
        return false;
    const double sx = std::hypot(a, c);
    const double sy = std::hypot(b, d);
    if (sx < MinAxisScale || sx > MaxAxisScale || sy < MinAxisScale || sy > MaxAxisScale)
        return false;
    if (std::fabs(a * b + c * d) / (sx * sy) > MaxShearCosine)
        return false;
    const double corners[4][2] = {{0, 0},
                                  {double(frameSize.width), 0},
                                  {0, double(frameSize.height)},
                                  {double(frameSize.width), double(frameSize.height)}};
    for (const auto &p : corners) {
        const double z = m.at<double>(2, 0) * p[0] + m.at<double>(2, 1) * p[1] + 1.0;
        if (!(z > 0))
            return false;
    }
    return true;
}

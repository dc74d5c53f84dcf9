// Registration of a frame onto a position's template: SIFT features, best-of-two-nearest matching, RANSAC homography.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

class RegisterModel
{
public:
    // What the last alignment saw, for the log.
    struct Alignment
    {
        int templateKeypoints = 0;
        int frameKeypoints = 0;
        int matches = 0;
        int inliers = 0;
        bool homographyFound = false;
        bool plausible = false;
        cv::Mat homography;  // frame -> template, 3 x 3 double; empty when none was estimated
    };

    // Feature detection works on images of at most this many pixels.
    static constexpr double WorkPixels = 500000.0;

    RegisterModel();

    // Stores the template's features under the mask (empty mask: whole image); true with at least
    // minKeypoints keypoints.
    bool Prepare(const cv::Mat &templ, const cv::Mat &mask, int minKeypoints);
    // dst := frame warped onto the template; false (dst untouched) when no sound alignment was found.
    bool Align(const cv::Mat &frame, cv::Mat &dst, float matchConf);

    // A frame -> template homography that a fixed camera looking at a mould can produce: finite,
    // orientation kept, area and axis scales within 0.5..2, little shear, no corner of the frame
    // mapped behind the horizon.
    static bool PlausibleHomography(const cv::Mat &h, const cv::Size &frameSize);

    const cv::Mat &Mask() const { return mask; }
    float Scale() const { return scale; }
    const std::vector<cv::detail::ImageFeatures> &Features() const { return features; }
    const Alignment &LastAlignment() const { return last; }

    // A 64-bit digest of the image's pixels: what tells an unchanged template.
    static uint64_t Fingerprint(const cv::Mat &image);

private:
    // What the template features were computed from.
    struct Prepared
    {
        uint64_t fingerprint = 0;
        cv::Size size;
        int type = -1;
        float scale = 0;
        bool valid = false;
        bool Matches(const Prepared &o) const
        {
            return fingerprint == o.fingerprint && size == o.size && type == o.type && scale == o.scale;
        }
    };

    cv::Mat mask;
    std::vector<cv::detail::ImageFeatures> features;
    float scale = 1.0f;
    Alignment last;
    Prepared prepared;
};

// Features of the image at the model's scale and under its mask, tagged with imageIndex.
void ComputeSiftFeatures(const RegisterModel &model, const cv::Mat &image, cv::detail::ImageFeatures &out,
                         int imageIndex);

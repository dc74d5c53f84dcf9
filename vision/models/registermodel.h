// Registration of a frame onto a position's template: SIFT features, best-of-two-nearest matching, RANSAC homography.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

namespace cv {
namespace flann {
class Index;
}
}  // namespace cv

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

    // The random state a model starts from until one is set.
    static constexpr uint64_t DefaultSeed = 0xffffffffULL;

    RegisterModel();

    // The random state the match indices are drawn from. Fixed per model, so that a frame and its
    // template give the same keypoints, matches, homography and aligned frame on any thread, in any order
    // and after any other work; the calling thread's own random state is neither used nor changed.
    // 0 means the default.
    void SetSeed(uint64_t seed);
    // The seed of a camera's position: each position of each camera draws its own, fixed numbers.
    static uint64_t SeedFor(int camera, int position);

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

    // The template's match index, drawn from the seed; the frame's index is drawn from the state after it.
    void BuildTemplateIndex();

    cv::Mat mask;
    std::vector<cv::detail::ImageFeatures> features;
    float scale = 1.0f;
    Alignment last;
    Prepared prepared;
    uint64_t seed = DefaultSeed;
    // Read-only once built, so copies of the model share it.
    std::shared_ptr<cv::flann::Index> templateIndex;
    uint64_t stateAfterTemplateIndex = 0;
};

// Features of the image at the model's scale and under its mask, tagged with imageIndex.
void ComputeSiftFeatures(const RegisterModel &model, const cv::Mat &image, cv::detail::ImageFeatures &out,
                         int imageIndex);

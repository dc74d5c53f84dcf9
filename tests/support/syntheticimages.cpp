// Synthetic grey images for the vision tests.
#include "syntheticimages.h"

#include <opencv2/imgproc.hpp>

namespace SyntheticImages {

// Draws repeatable grey test images and derives changed ones from them. Texture and PartScene make
// the 8-bit pictures; Shifted, Turned and Relit return a new image with a known movement or
// lighting change, leaving the input as it was, so a test can compare a measured result with the
// values it passed in.
cv::Mat Texture(const cv::Size &size, uint64_t seed)
{
    cv::RNG rng(seed);
    cv::Mat acc = cv::Mat::zeros(size, CV_32F);
    const double sigmas[] = {1.5, 4.0, 12.0};
    const double weights[] = {0.6, 1.0, 1.4};
    for (int i = 0; i < 3; ++i) {
        cv::Mat noise(size, CV_32F);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, 1.0);
        cv::GaussianBlur(noise, noise, cv::Size(0, 0), sigmas[i]);
        // Blurring flattens the noise, more so for a larger sigma, so each layer is stretched back
        // to 0..weight. The coarsest layer, at 1.4, then counts most in the sum.
        cv::normalize(noise, noise, 0.0, weights[i], cv::NORM_MINMAX);
        acc += noise;
    }
    cv::Mat out;
    cv::normalize(acc, out, 0, 255, cv::NORM_MINMAX, CV_8U);
    // A few hard-edged blobs give corners at every scale.
    for (int i = 0; i < size.area() / 20000; ++i) {
        // The count follows the area: 640 x 480 gives 307200 / 20000 = 15 blobs. The order of the
        // draws from `rng` is part of the image; changing it changes the picture for every seed.
        const cv::Point c(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const int r = rng.uniform(4, 30);
        const int v = rng.uniform(0, 2) ? 250 : 5;
        if (rng.uniform(0, 2))
            cv::circle(out, c, r, cv::Scalar(v), cv::FILLED, cv::LINE_AA);
        else
            cv::rectangle(out, cv::Rect(c.x, c.y, r * 2, r), cv::Scalar(v), cv::FILLED);
    }
    return out;
}

cv::Mat PartScene(const cv::Size &size, const cv::Rect &area, int background)
{
    cv::Mat image(size, CV_8UC1, cv::Scalar(background));
    const double w = area.width, h = area.height;
    // Maps fractions of `area` to pixels, so the part scales with it: in a 200 x 100 area at (40,
    // 30), (0.5, 0.25) is (140, 55).
    auto at = [&](double fx, double fy) { return cv::Point(area.x + int(fx * w), area.y + int(fy * h)); };
    cv::rectangle(image, cv::Rect(at(0.08, 0.12), at(0.62, 0.80)), cv::Scalar(200), cv::FILLED);
    cv::rectangle(image, cv::Rect(at(0.55, 0.30), at(0.92, 0.62)), cv::Scalar(160), cv::FILLED);
    // Drawn after the plates, since later shapes cover earlier ones.
    cv::circle(image, at(0.30, 0.45), int(0.14 * std::min(w, h)), cv::Scalar(30), cv::FILLED, cv::LINE_AA);
    cv::rectangle(image, cv::Rect(at(0.15, 0.66), at(0.50, 0.72)), cv::Scalar(40), cv::FILLED);
    const cv::Point notch[] = {at(0.62, 0.12), at(0.80, 0.12), at(0.62, 0.28)};
    cv::fillConvexPoly(image, notch, 3, cv::Scalar(230), cv::LINE_AA);
    cv::GaussianBlur(image, image, cv::Size(0, 0), 1.2);
    return image;
}

cv::Mat Shifted(const cv::Mat &image, double dx, double dy, int border)
{
    const cv::Mat m = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
    cv::Mat out;
    cv::warpAffine(image, out, m, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(border));
    return out;
}

cv::Mat Turned(const cv::Mat &image, const cv::Point2f &centre, double degrees, double dx, double dy, int border)
{
    // OpenCV's positive angle turns counter-clockwise on screen.
    cv::Mat m = cv::getRotationMatrix2D(centre, -degrees, 1.0);
    // Added after the rotation is built, so the shift runs along the image axes and is not itself
    // turned.
    m.at<double>(0, 2) += dx;
    m.at<double>(1, 2) += dy;
    cv::Mat out;
    cv::warpAffine(image, out, m, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(border));
    return out;
}

cv::Mat Relit(const cv::Mat &image, double gain, double offset)
{
    cv::Mat out;
    image.convertTo(out, CV_8U, gain, offset);
    return out;
}

}  // namespace SyntheticImages

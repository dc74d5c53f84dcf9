// Synthetic grey images for the vision tests: textures for registration, part-like targets for the locator.
#pragma once

#include <opencv2/core.hpp>

namespace SyntheticImages {

// Smooth random texture with features at several scales, full 8-bit range; same seed, same image.
cv::Mat Texture(const cv::Size &size, uint64_t seed);

// Uniform background with an asymmetric part (plates, a hole, a slot, a notch) drawn into `area`,
// slightly blurred like a camera image.
cv::Mat PartScene(const cv::Size &size, const cv::Rect &area, int background = 70);

// The image moved by (dx, dy); uncovered pixels take `border`.
cv::Mat Shifted(const cv::Mat &image, double dx, double dy, int border);

// The image turned by `degrees` clockwise on screen about `centre`, then moved by (dx, dy).
cv::Mat Turned(const cv::Mat &image, const cv::Point2f &centre, double degrees, double dx, double dy, int border);

// value * gain + offset, saturated.
cv::Mat Relit(const cv::Mat &image, double gain, double offset);

}  // namespace SyntheticImages

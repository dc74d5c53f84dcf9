// A frame's perspective warp split by rows over a few threads, pixel for pixel what cv::warpPerspective gives.
#pragma once

#include <opencv2/core.hpp>

// dst := src warped by the 3x3 homography h (the map from src to dst, as cv::warpPerspective without
// WARP_INVERSE_MAP), INTER_LINEAR, BORDER_CONSTANT 0, dst the size of src; the rows split over `parts`
// threads (SplitWork::Run). Pixel for pixel what cv::warpPerspective gives. With parts <= 1, a type other
// than 8UC1 or 8UC3, src and dst sharing memory, an empty src or an h without an inverse, it is
// cv::warpPerspective itself.
void SplitWarpPerspective(const cv::Mat &src, cv::Mat &dst, const cv::Mat &h, int parts);

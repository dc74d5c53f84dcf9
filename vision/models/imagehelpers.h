// Stateless image helpers shared by the engine, the camera view, the ROI shapes and the camera drivers.
#pragma once

#include <cstdint>

#include <QPoint>
#include <QRect>
#include <opencv2/core.hpp>

// 32-bit pixels (byte 0 lowest) to 8-bit grey with the fixed BT.601 weight tables (byte 0 weighted 0.299).
void RgbToGray(uint8_t dst[], const uint32_t src[], int width, int height);
// 32-bit pixels to an 8-bit hue 0..254 (byte 0 in the place of red).
void RgbToHue(uint8_t dst[], const uint32_t src[], int width, int height);
// A 4-byte picture to the 8-bit picture the detection works on: grey with the grey channel on, else hue.
// dst is written in place when it already has src's size and one 8-bit channel.
void ToDetectionPicture(const cv::Mat &src, cv::Mat &dst, bool greyChannel);
// 8-bit grey to 32-bit grey pixels v * 0x010101.
void GrayToRgb32(const uint8_t src[], uint32_t dst[], int width, int height);
// 24-bit camera pixels to 32-bit pixels: the three colour bytes reversed, byte 3 zero.
void Bgr24ToRgb32(uint8_t dst[], const uint8_t src[], int width, int height);

// dst(x, y) := src(x - dx, y - dy), 0 where that lies outside. dst must exist with src's size and type
// (8-bit, one channel); it is written through its own stride, so it may wrap a caller's buffer.
void ShiftImage(const cv::Mat &src, cv::Mat &dst, int dx, int dy);
// Shift by `shift`, then rotate by `angle` degrees (counter-clockwise on screen) about `centre`, on a
// padded copy so that rotated corners are not cut early. dst is written in place when it has src's size.
void RotateImage(const cv::Mat &src, cv::Mat &dst, cv::Point shift, cv::Point centre, double angle);

// Keeps a coordinate in [3, limit - 3], the limit being `first` or `second`.
void ClampSize(int &value, bool useFirst, int first, int second);
// Keeps a rectangle inside the image with a 3-pixel margin: moved (keepSize) or clipped edge by edge.
void ClampRect(QRect &rect, int width, int height, bool keepSize);

// Handle tolerance tests; the tolerance is clamped into 3..50.
bool NearValue(int a, int b, int tolerance);
bool NearValueInRange(int a, int b, int c, int low, int high, int tolerance);
bool NearPoint(QPoint p, QPoint q, int tolerance);

// Writing the template folders' files: template 0 captured from the raw frame, and the ignore masks.
// A file is replaced through a temporary file, so a failed write leaves the old one whole.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <opencv2/core.hpp>

class CammerData;

class TemplateCapture
{
public:
    // Entry i is the opaque grey i: 8-bit pictures store their pixel values unchanged.
    static const QVector<QRgb> &GreyColourTable();

    // A frame as the BMP form of its camera: 8-bit indexed with the grey table for one-byte pixels,
    // 32-bit for four-byte pixels. The image shares nothing with `frame`.
    static QImage FrameImage(const cv::Mat &frame);

    // Writes `frame` (8-bit one or four channels) to `path` in its BMP form, creating the folder when
    // it is missing. False, with a warning naming the path and the reason, when it cannot be written.
    static bool WriteFrame(const QString &path, const cv::Mat &frame);

    // The raw frame becomes the positioned frame, the shown frame and template 0 of `position` (which
    // stays enabled), and is written as "template0.bmp" of the position's folder. False when the
    // position has no templates or the file could not be written (the buffers keep the new frame).
    static bool SaveReTrainImage(CammerData &data, int position);

    // Writes the ignore mask of `position` as its "ignorepoint.bmp". False when it could not.
    static bool SaveIgnoreMask(const CammerData &data, int position);
    // The operator's text of an ignore mask of (camera, position) that could not be written.
    static QString IgnoreMaskFailure(int camera, int position);
};

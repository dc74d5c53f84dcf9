// Reading of the template folders' files into a camera's buffers.
#include "vision/record/templatefiles.h"

#include <cstring>

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "vision/record/cammerdata.h"

QString TemplateTimeText;

namespace {
// Loads `path` as an image of exactly `size` and `depth` bits per pixel, else a null image.
QImage LoadChecked(const QString &path, const cv::Size &size, int depth)
{
    if (!QFileInfo::exists(path))
        return QImage();
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        qWarning("template folder: %s not read: %s", qPrintable(path), qPrintable(reader.errorString()));
        return QImage();
    }
    if (image.width() != size.width || image.height() != size.height || image.depth() != depth) {
        qWarning("template folder: %s is %dx%d with %d bits per pixel, the camera needs %dx%d with %d; not used",
                 qPrintable(path), image.width(), image.height(), image.depth(), size.width, size.height, depth);
        return QImage();
    }
    return image;
}

void CopyRows(const QImage &image, cv::Mat &dst)
{
    const size_t rowBytes = dst.cols * dst.elemSize();
    for (int y = 0; y < dst.rows; ++y)
        std::memcpy(dst.ptr(y), image.constScanLine(y), rowBytes);
}
}  // namespace

QString TemplateFiles::FolderPath(int camera, int position)
{
    return QStringLiteral("./cammer%1%2/").arg(camera + 1).arg(position + 1);
}

QString TemplateFiles::TemplatePath(int camera, int position, int k)
{
    return FolderPath(camera, position) + QStringLiteral("template%1.bmp").arg(k);
}

QString TemplateFiles::IgnoreMaskPath(int camera, int position)
{
    return FolderPath(camera, position) + QStringLiteral("ignorepoint.bmp");
}

bool TemplateFiles::ReadTemplate(const QString &path, cv::Mat &dst)
{
    const int depth = static_cast<int>(dst.elemSize()) * 8;
    if (depth != 8 && depth != 32)
        return false;
    const QImage image = LoadChecked(path, dst.size(), depth);
    if (image.isNull())
        return false;
    CopyRows(image, dst);
    return true;
}

bool TemplateFiles::ReadIgnoreMask(const QString &path, cv::Mat &dst)
{
    if (dst.type() != CV_8UC1)
        return false;
    const QImage image = LoadChecked(path, dst.size(), 8);
    if (image.isNull())
        return false;
    CopyRows(image, dst);
    return true;
}

void TemplateFiles::FillSyntheticTemplate(cv::Mat &frame, int width, int height)
{
    CV_Assert(frame.isContinuous() && frame.total() * frame.elemSize() >= static_cast<size_t>(width) * height);
    uchar *bytes = frame.data;
    const int x0 = width / 4, x1 = 3 * (width / 4);
    const int y0 = height / 4, y1 = 3 * (height / 4);
    for (int y = 0; y < height; ++y) {
        uchar *row = bytes + static_cast<size_t>(y) * width;
        const bool inRows = y >= y0 && y <= y1;
        for (int x = 0; x < width; ++x)
            row[x] = (inRows && x >= x0 && x <= x1) ? 255 : 0;
    }
}

void TemplateFiles::LoadTemplates(CammerData &data)
{
    for (int d = 0; d < data.positions; ++d) {
        data.templateTotal[d] = 0;
        for (int k = 0; k < data.templateCount; ++k) {
            cv::Mat &buffer = data.templates[d][k];
            if (ReadTemplate(TemplatePath(data.cameraIndex, d, k), buffer)) {
                data.templateEnabled[d][k] = 1;
                ++data.templateTotal[d];
            } else {
                buffer.setTo(0);
                data.templateEnabled[d][k] = 0;
            }
        }
        if (data.templateCount > 0 && !data.templateEnabled[d][0]) {
            FillSyntheticTemplate(data.templates[d][0], data.imageWidth, data.imageHeight);
            data.templateEnabled[d][0] = 1;
            ++data.templateTotal[d];
        }
    }
}

void TemplateFiles::LoadIgnoreMasks(CammerData &data)
{
    for (int d = 0; d < data.positions; ++d) {
        cv::Mat &mask = data.ignoreMask[d];
        if (mask.rows != data.imageHeight || mask.cols != data.imageWidth || mask.type() != CV_8UC1)
            mask = cv::Mat::zeros(data.imageHeight, data.imageWidth, CV_8UC1);
        if (!ReadIgnoreMask(IgnoreMaskPath(data.cameraIndex, d), mask))
            mask.setTo(0);
    }
}

QString TemplateFiles::ModifiedTimeText(int camera, int position, int k)
{
    const QFileInfo file(TemplatePath(camera, position, k));
    return file.exists() ? file.lastModified().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")) : QString();
}

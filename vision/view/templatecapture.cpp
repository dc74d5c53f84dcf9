// Template capture and ignore-mask files.
#include "vision/view/templatecapture.h"

#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "vision/record/cammerdata.h"
#include "vision/record/templatefiles.h"

const QVector<QRgb> &TemplateCapture::GreyColourTable()
{
    static const QVector<QRgb> table = [] {
        QVector<QRgb> grey;
        grey.reserve(256);
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        return grey;
    }();
    return table;
}

QImage TemplateCapture::FrameImage(const cv::Mat &frame)
{
    const bool fourBytes = frame.elemSize() == 4;
    QImage image(frame.cols, frame.rows, fourBytes ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (!fourBytes)
        image.setColorTable(GreyColourTable());
    const size_t rowBytes = frame.cols * frame.elemSize();
    for (int y = 0; y < frame.rows; ++y)
        std::memcpy(image.scanLine(y), frame.ptr(y), rowBytes);
    return image;
}

bool TemplateCapture::WriteFrame(const QString &path, const cv::Mat &frame)
{
    if (frame.empty() || (frame.elemSize() != 1 && frame.elemSize() != 4)) {
        qWarning("template folder: %s not written: no picture to write", qPrintable(path));
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning("template folder: %s not written: folder %s cannot be made", qPrintable(path), qPrintable(folder));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("template folder: %s not written: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QImageWriter writer(&file, "BMP");
    if (!writer.write(FrameImage(frame))) {
        qWarning("template folder: %s not written: %s", qPrintable(path), qPrintable(writer.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning("template folder: %s not written: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool TemplateCapture::SaveReTrainImage(CammerData &data, int position)
{
    if (position < 0 || position >= data.positions || data.templateCount < 1) {
        qWarning("template capture: camera %d has no templates for position %d", data.cameraIndex + 1, position + 1);
        return false;
    }
    std::memcpy(data.positionedFrame.data, data.rawFrame.data, data.frameBytes);
    std::memcpy(data.shownFrame.data, data.rawFrame.data, data.frameBytes);
    cv::Mat &first = data.templates[position][0];
    std::memcpy(first.data, data.rawFrame.data, data.frameBytes);
    if (!data.templateEnabled[position][0]) {
        data.templateEnabled[position][0] = 1;
        ++data.templateTotal[position];
    }
    return WriteFrame(TemplateFiles::TemplatePath(data.cameraIndex, position, 0), first);
}

bool TemplateCapture::SaveIgnoreMask(const CammerData &data, int position)
{
    if (position < 0 || position >= data.positions) {
        qWarning("ignore mask: camera %d has no mask for position %d", data.cameraIndex + 1, position + 1);
        return false;
    }
    return WriteFrame(TemplateFiles::IgnoreMaskPath(data.cameraIndex, position), data.ignoreMask[position]);
}

QString TemplateCapture::IgnoreMaskFailure(int camera, int position)
{
    return QCoreApplication::translate("CammerWidget", "忽略区域文件保存失败：\n%1")
        .arg(TemplateFiles::IgnoreMaskPath(camera, position));
}

// The pending-picture table and its locked accessors.
#include "results/pendingpictures.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

PendingPicture PendingPictures[MaxCameras][MaxPositions][2];
int FirstNgRoi[MaxCameras][MaxPositions] = {};

namespace {
bool InRange(int camera, int position, int kind)
{
    return camera >= 0 && camera < MaxCameras && position >= 0 && position < MaxPositions && kind >= 0 && kind < 2;
}
}  // namespace

void AllocatePendingPictures(int camera, int width, int height)
{
    if (camera < 0 || camera >= MaxCameras)
        return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    QMutexLocker lock(FailImageMutex);
    for (int d = 0; d < MaxPositions; ++d) {
        for (int k = 0; k < 2; ++k) {
            PendingPicture &p = PendingPictures[camera][d][k];
            p.width = width;
            p.height = height;
            p.pixels = QVector<quint32>();
            StatusFlags[PendingFlagIndex(camera, d, k)] = 0;
        }
        FirstNgRoi[camera][d] = 0;
    }
}

void StorePendingPicture(int camera, int position, int kind, const QImage &picture)
{
    if (!InRange(camera, position, kind))
        return;
    const QImage rgb = picture.format() == QImage::Format_RGB32 ? picture
                                                                 : picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    QMutexLocker lock(FailImageMutex);
    PendingPicture &p = PendingPictures[camera][position][kind];
    p.width = w;
    p.height = h;
    p.pixels.resize(w * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(p.pixels.data() + y * w, rgb.constScanLine(y), size_t(w) * 4);
}

QImage PendingPictureToImageLocked(const PendingPicture &picture)
{
    if (picture.width <= 0 || picture.height <= 0)
        return QImage();
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (picture.pixels.isEmpty()) {
        image.fill(Qt::black);
        return image;
    }
    if (picture.pixels.size() < picture.width * picture.height)
        return QImage();
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.constData() + y * picture.width, size_t(picture.width) * 4);
    return image;
}

QImage CopyPendingPicture(int camera, int position, int kind)
{
    if (!InRange(camera, position, kind))
        return QImage();
    QMutexLocker lock(FailImageMutex);
    return PendingPictureToImageLocked(PendingPictures[camera][position][kind]);
}

void NoteFirstNgRoi(int camera, int position, int roiNumber)
{
    if (!InRange(camera, position, 0))
        return;
    QMutexLocker lock(FailImageMutex);
    if (FirstNgRoi[camera][position] == 0)
        FirstNgRoi[camera][position] = roiNumber;
}

void RaisePendingPicture(int camera, int position, int kind)
{
    if (!InRange(camera, position, kind))
        return;
    QMutexLocker lock(FailImageMutex);
    StatusFlags[PendingFlagIndex(camera, position, kind)] = 1;
}

bool IsPicturePending(int camera, int position, int kind)
{
    if (!InRange(camera, position, kind))
        return false;
    QMutexLocker lock(FailImageMutex);
    return StatusFlags[PendingFlagIndex(camera, position, kind)] != 0;
}

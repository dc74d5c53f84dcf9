// Image saver thread: polls the pending-picture table every 100 ms and writes JPEG files.
#include "results/savefialimagethread.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include "core/system/globals.h"
#include "results/pendingpictures.h"
#include "results/resultclock.h"

SaveFialImageThread *gpSaveFialImageThread = nullptr;

SaveFialImageThread::SaveFialImageThread()
    : QThread(nullptr), cameras_(qBound(0, CameraCount, MaxCameras)), positions_(qBound(0, DetectCount, MaxPositions))
{
}

void SaveFialImageThread::SetKeepCounts(int ngKept, int okKept)
{
    ngKeep.store(ngKept);
    okKeep.store(okKept);
}

QString SaveFialImageThread::FolderPath(int camera, int detect, int kind)
{
    const QString pattern = kind == PendingKindNg ? QStringLiteral("%1//camera%2//detect%3//NG")
                                                  : QStringLiteral("%1//camera%2//detect%3//OK");
    return pattern.arg(QStringLiteral("./alarmimage")).arg(camera + 1).arg(detect + 1);
}

QString SaveFialImageThread::PictureName(int roiNumber, const QDateTime &time)
{
    const QString stamp = time.toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
    return roiNumber > 0 ? QStringLiteral("%1_%2").arg(roiNumber).arg(stamp) : stamp;
}

int SaveFialImageThread::PruneFolder(const QString &folder, int keep)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDir::Time);
    int removed = 0;
    for (int i = qMax(keep - 1, 0); i < entries.size(); ++i) {
        const QFileInfo &entry = entries[i];
        const bool ok = entry.isDir() ? dir.rmdir(entry.fileName()) : QFile::remove(entry.absoluteFilePath());
        if (ok)
            ++removed;
        else
            qWarning() << "cannot delete old picture" << entry.absoluteFilePath();
    }
    return removed;
}

void SaveFialImageThread::SavePicture(const QImage &picture, const QString &folder, int keep, int roiNumber)
{
    PruneFolder(folder, keep);
    const QString path = QStringLiteral("%1/%2.jpg")
                             .arg(QDir::cleanPath(QDir(folder).absolutePath()),
                                  PictureName(roiNumber, ResultClock::Now()));
    // Written beside and renamed, so a power cut never leaves a truncated picture under the final name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "cannot save picture" << path << ":" << file.errorString();
        return;
    }
    if (!picture.save(&file, "JPG")) {
        qWarning() << "cannot encode picture" << path << "(" << picture.width() << "x" << picture.height() << ")";
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        qWarning() << "cannot save picture" << path << ":" << file.errorString();
}

void SaveFialImageThread::RunPass()
{
    for (int c = 0; c < cameras_; ++c) {
        for (int d = 0; d < positions_; ++d) {
            bool ngPending = false;
            bool okPending = false;
            {
                QMutexLocker lock(FailImageMutex);
                ngPending = StatusFlags[StatusFlag::PendingNg(c, d)] != 0;
                okPending = StatusFlags[StatusFlag::PendingOk(c, d)] != 0;
            }
            int roiNumber = 0;
            for (int k = PendingKindNg; k <= PendingKindOk; ++k) {
                QImage picture;
                {
                    // Flag, size, pixels and ROI number are read together, so they belong to one picture.
                    QMutexLocker lock(FailImageMutex);
                    unsigned char &flag = StatusFlags[PendingFlagIndex(c, d, k)];
                    if (!flag)
                        continue;
                    picture = PendingPictureToImageLocked(PendingPictures[c][d][k]);
                    flag = 0;
                    if (k == PendingKindNg || !ngPending)
                        roiNumber = FirstNgRoi[c][d];
                    // Reset with the copy: a newer NG picture composed meanwhile keeps its own number.
                    if (k == PendingKindNg)
                        FirstNgRoi[c][d] = 0;
                }
                if (picture.isNull()) {
                    qWarning() << "pending picture of camera" << c << "position" << d << "kind" << k
                               << "has no buffer; nothing saved";
                    continue;
                }
                // An OK picture taken in the same pass as an NG one of the position goes with it.
                const bool toNg = k == PendingKindNg || ngPending;
                SavePicture(picture, FolderPath(c, d, toNg ? PendingKindNg : PendingKindOk),
                            toNg ? ngKeep.load() : okKeep.load(), roiNumber);
                // The OK picture that follows an NG one must get a later second in its name.
                ResultClock::Sleep(k == PendingKindNg && okPending ? 1000 : 200);
            }
        }
    }
}

void SaveFialImageThread::run()
{
    while (!isInterruptionRequested()) {
        RunPass();
        ResultClock::Sleep(100);
    }
}

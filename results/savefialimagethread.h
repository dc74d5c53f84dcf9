// The NG and OK image saver: takes the pending pictures of the cycle under FailImageMutex, keeps each picture
// folder at its configured size and writes the new picture as a JPEG file named by the time.
#pragma once

#include <QDateTime>
#include <QString>
#include <QThread>

#include <atomic>

class SaveFialImageThread : public QThread
{
    Q_OBJECT

public:
    // Takes the cameras and positions in use (CameraCount, DetectCount) now: the start-up makes the saver
    // after the record's load and the camera binding, and its thread reads no global the GUI thread writes.
    SaveFialImageThread();

    // Start-up copies of SysParam slots 136 (NG pictures kept) and 137 (OK pictures kept).
    void SetKeepCounts(int ngKept, int okKept);

    // "./alarmimage//camera%1//detect%2//NG" (kind 0) or ".../OK" (kind 1), camera and position 0-based in,
    // 1-based in the path. The main window creates these folders.
    static QString FolderPath(int camera, int detect, int kind);

    // "yyyy-MM-dd_hh.mm.ss" of `time`, preceded by "%1_" with the ROI number when it is above 0.
    static QString PictureName(int roiNumber, const QDateTime &time);

    // Deletes the "*.jpg" entries of `folder` from the keep-th newest on (by modification time), so that at
    // most keep - 1 older pictures remain beside the one about to be saved; returns how many were deleted.
    static int PruneFolder(const QString &folder, int keep);

    // One pass over every camera in use and every position: saves each pending picture.
    void RunPass();

protected:
    void run() override;

private:
    void SavePicture(const QImage &picture, const QString &folder, int keep, int roiNumber);

    std::atomic<int> ngKeep{0};
    std::atomic<int> okKeep{0};
    const int cameras_;
    const int positions_;
};

// The saver thread of the main window (null until it is built).
extern SaveFialImageThread *gpSaveFialImageThread;

// The newest frame of one camera and its hand-off between threads.
#include "devices/cameras/cameraframestore.h"

#include <QDebug>

#include <cstring>

// Keeps one camera's latest picture in a single buffer, which a producer overwrites and readers
// copy out under the same mutex, so a copy never overlaps a write. Allocate has to run first,
// because without a buffer incoming frames are dropped. A stored frame raises a flag that the next
// reader clears, and a separate running counter shows whether frames still arrive, even if nobody
// reads them.
CameraFrameStore::CameraFrameStore() = default;

bool CameraFrameStore::SetColorMode(bool colour)
{
    // Asking for the mode already in force succeeds even after allocation.
    if (colour == colour_.load())
        return true;
    if (allocated_.load()) {
        qWarning() << "camera colour mode change to" << colour
                   << "refused: the frame buffer is already sized for the other mode";
        return false;
    }
    colour_.store(colour);
    return true;
}

void CameraFrameStore::Allocate(int width, int height)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A negative side becomes 0, which leaves the buffer empty, so later stores copy nothing.
    width_ = qMax(0, width);
    height_ = qMax(0, height);
    // Assign keeps the old storage when the size is unchanged, so a reopen does not reallocate.
    buffer_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * (colour_.load() ? 4u : 1u), 0);
    newFrame_.store(false);
    allocated_.store(true);
}

void CameraFrameStore::StoreFrame(const uchar *src, int bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (CopyInLocked(src, bytes))
        MarkStoredLocked();
}

void CameraFrameStore::ReplaceContent(const uchar *src, int bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CopyInLocked(src, bytes);
}

bool CameraFrameStore::TakeFrame(uchar *dst)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Clearing the flag and copying happen under one lock; otherwise a frame stored in between
    // could be copied now and reported as new again.
    if (!newFrame_.exchange(false))
        return false;
    CopyOutLocked(dst);
    return true;
}

bool CameraFrameStore::CopyFrame(uchar *dst)
{
    std::lock_guard<std::mutex> lock(mutex_);
    CopyOutLocked(dst);
    // TakeFrame shares this flag, so it returns false after this call until another frame is
    // stored.
    return newFrame_.exchange(false);
}

bool CameraFrameStore::FramesSinceLastCheck(int *count)
{
    const quint32 now = counter_.load();
    // For example, 4294967294 at the last check and 3 now gives 5 frames.
    const quint32 frames = now - counterAtLastCheck_;  // unsigned difference survives the wrap
    counterAtLastCheck_ = now;
    if (count)
        *count = static_cast<int>(frames);
    return frames != 0;
}

bool CameraFrameStore::CopyInLocked(const uchar *src, int bytes)
{
    if (!src || bytes <= 0 || buffer_.empty())
        return false;
    std::memcpy(buffer_.data(), src, qMin(static_cast<size_t>(bytes), buffer_.size()));
    return true;
}

void CameraFrameStore::CopyOutLocked(uchar *dst) const
{
    if (dst && !buffer_.empty())
        std::memcpy(dst, buffer_.data(), buffer_.size());
}

void CameraFrameStore::NoteRefused(const QString &format, const QString &note)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refusedFormat_ = format;
    refusedNote_ = note;
}

QString CameraFrameStore::RefusedNote()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return refusedNote_;
}

QString CameraFrameStore::RefusedFormat()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return refusedFormat_;
}

void CameraFrameStore::MarkStoredLocked()
{
    if (!refusedFormat_.isNull()) {
        refusedFormat_ = QString();
        refusedNote_ = QString();
    }
    // Counted before the flag goes up, so a lock-free reader that sees the flag also finds the
    // frame counted.
    counter_.fetch_add(1);
    newFrame_.store(true);
}

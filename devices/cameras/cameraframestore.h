// The newest frame of one camera, handed from the driver's library thread to the GUI thread: every
// driver keeps its frame here so the locking, the new-frame flag and the frame counter exist once.
#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <vector>

class CameraFrameStore
{
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;

    CameraFrameStore();
    CameraFrameStore(const CameraFrameStore &) = delete;
    CameraFrameStore &operator=(const CameraFrameStore &) = delete;

    // --- configuration, GUI thread ---

    // Chooses 4-byte (B, G, R, 0) or 1-byte frames. Once the buffer is allocated a change is refused
    // (false, mode kept): the buffer and every reader's copy were sized for the mode in force.
    bool SetColorMode(bool colour);
    bool IsColorMode() const { return colour_.load(); }

    // Sizes and zero-fills the buffer for `width` x `height` in the colour mode in force.
    void Allocate(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int PixelCount() const { return width_ * height_; }
    int BytesPerPixel() const { return IsColorMode() ? 4 : 1; }
    // Bytes of one frame: what GetFrame copies and what a reader's buffer must hold.
    int FrameBytes() const { return PixelCount() * BytesPerPixel(); }

    // --- producer side, any thread ---

    // Stores a frame: copies min(bytes, frame size) bytes (the rest keeps the previous content),
    // counts it and raises the new-frame flag. Ignored before the buffer exists.
    void StoreFrame(const uchar *src, int bytes);

    // Lets the driver build the frame in place under the frame mutex: fill(buffer, frameBytes)
    // returns whether it stored a frame, which is then counted and flagged.
    template <typename Fill>
    bool WriteFrame(Fill &&fill)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (buffer_.empty())
            return false;
        if (!fill(buffer_.data(), static_cast<int>(buffer_.size())))
            return false;
        MarkStoredLocked();
        return true;
    }

    // Replaces the content without counting a frame or raising the flag (stored pictures).
    void ReplaceContent(const uchar *src, int bytes);

    // A frame in `format` arrived and was refused (not stored), for the reason `note` tells; a stored
    // frame forgets both.
    void NoteRefused(const QString &format, const QString &note = QString());
    // The format of the frames refused since the last stored one; empty when none was refused.
    QString RefusedFormat();
    QString RefusedNote();

    // The frame mutex, for driver data that must change together with the frame (temperatures).
    std::mutex &Mutex() { return mutex_; }

    // --- consumer side, GUI thread ---

    // Copies the frame into dst when it is new since the last call; returns whether it was new.
    // A frame is handed out once: asked again before the next frame, dst stays untouched.
    bool TakeFrame(uchar *dst);

    // Copies the frame into dst whether or not it is new; returns (and clears) the new-frame flag.
    bool CopyFrame(uchar *dst);

    // Frames stored since the previous call, into *count; true when above 0.
    bool FramesSinceLastCheck(int *count);

    quint32 FrameCounter() const { return counter_.load(); }
    bool HasNewFrame() const { return newFrame_.load(); }
    void ClearNewFrame() { newFrame_.store(false); }

private:
    // Copies min(bytes, frame size) bytes in; false (nothing copied) without a source or a buffer.
    bool CopyInLocked(const uchar *src, int bytes);
    // Copies the whole frame out when there are a destination and a buffer.
    void CopyOutLocked(uchar *dst) const;
    void MarkStoredLocked();

    std::mutex mutex_;
    std::vector<uchar> buffer_;           // guarded by mutex_
    QString refusedFormat_;               // guarded by mutex_
    QString refusedNote_;                 // guarded by mutex_
    std::atomic<bool> colour_{false};
    std::atomic<bool> allocated_{false};
    std::atomic<bool> newFrame_{false};   // written under mutex_, read without it by the watchdogs
    std::atomic<quint32> counter_{0};     // written under mutex_, read without it
    quint32 counterAtLastCheck_ = 0;      // GUI thread only
    int width_ = DefaultWidth;            // written by the GUI thread only
    int height_ = DefaultHeight;
};

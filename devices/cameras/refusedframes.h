// The frames a camera's library delivered that the driver did not store: counted for the title and the
// verdict, and said once in the log until a frame is stored again, so a library that repeats one fault
// every frame leaves one line.
#pragma once

#include <QtGlobal>
#include <atomic>

class RefusedFrames
{
public:
    // Counts a refused frame; true when it is the first since the last Rearm, the one to say.
    bool Refuse()
    {
        count_.fetch_add(1);
        if (saying_)
            return false;
        saying_ = true;
        return true;
    }
    // A frame was stored or the camera opened: the next refused frame is said again.
    void Rearm() { saying_ = false; }
    // A delivered frame, stored (which rearms), refused (which counts) or neither (the library's frame
    // left aside); true when it is a refused frame to say.
    bool Delivered(bool stored, bool refused)
    {
        if (stored)
            Rearm();
        return !stored && refused && Refuse();
    }
    quint32 Count() const { return count_.load(); }

private:
    std::atomic<quint32> count_{0};
    bool saying_ = false;  // the library's thread (and the open, before its frames come)
};

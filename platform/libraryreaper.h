// Winds the camera library's objects down in a thread of its own, and lets go of an object so that it never
// ends on a thread of the library that its end joins (GLib aborts the process on such a join).
#pragma once

#include <functional>
#include <memory>

typedef struct _GObject GObject;

class LibraryReaper
{
public:
    // Runs `job` in the reaper's thread after the jobs posted before it. The library's goodbye to a device
    // that does not answer waits out its retries (seconds), which no caller may wait for.
    static void Post(std::function<void()> job);
    // Until no job waits or runs and no object let go is still held elsewhere, at most `timeoutMs`; true
    // when none is.
    static bool WaitIdle(int timeoutMs);
    // Drops the caller's reference of `object`. When it was the last, the object ends here before this
    // returns. When another thread still holds the object (a signal the library emits from its own
    // thread holds the instance while it runs), the object ends in the reaper's thread once that thread
    // lets go, not in that thread. `keep` lives until the object has ended.
    static void LetGo(GObject *object, std::shared_ptr<void> keep = nullptr);
};

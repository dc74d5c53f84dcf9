// A camera's own work split over a few threads where OpenCV's loops cannot spread it: while several
// cameras run at once, OpenCV runs only one parallel loop in the whole process and the others go
// through serially in their cameras' threads.
#pragma once

#include <functional>

class QThreadPool;

class SplitWork
{
public:
    // How many threads the calling thread's work may be split over: 0 when none was set (OpenCV's own
    // loops spread it), 1 for this thread alone, more for a share of helper threads. Set by whoever
    // hands a camera's work to a thread, for that thread only.
    static int Share();
    static void SetShare(int threads);

    // part(k) for every k in [0, parts): part 0 in the calling thread, the others on the helper pool;
    // returns when all are done. The parts must touch disjoint data.
    static void Run(int parts, const std::function<void(int part)> &part);
    // The same with part k (k >= 1) on poolOf(k).
    static void Run(int parts, const std::function<void(int part)> &part,
                    const std::function<QThreadPool *(int part)> &poolOf);

    // The helper threads: one per core, never expiring.
    static QThreadPool *Pool();
    // A new pool of `threads` threads that never expire.
    static QThreadPool *NewPool(int threads);
};

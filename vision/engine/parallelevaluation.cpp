// Several cameras' image work at once, their side effects in camera order.
#include "vision/engine/parallelevaluation.h"

#include <QThread>
#include <QThreadPool>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/engine/cammeralgorithm.h"
#include "vision/engine/workingmemorypool.h"
#include "vision/models/splitwork.h"

namespace {
std::atomic<ParallelEvaluation::Sharing> sharing{ParallelEvaluation::Sharing::ByCores};

// With spare cores OpenCV's threads finish the camera whose loop runs sooner; with every core taken by a
// camera they only take turns with the cameras' own threads, and one thread per camera does the same
// work with the least switching.
ParallelEvaluation::Sharing Resolved(ParallelEvaluation::Sharing s, int cameras)
{
    if (cameras < 2)
        return ParallelEvaluation::Sharing::Nested;
    if (s != ParallelEvaluation::Sharing::ByCores)
        return s;
    return 2 * cv::getNumberOfCPUs() >= 3 * cameras ? ParallelEvaluation::Sharing::Nested
                                                     : ParallelEvaluation::Sharing::ThreadPerCamera;
}

void OnPool(const QList<CammerAlgorithm *> &engines, const std::function<void(int)> &work)
{
    // The calling thread takes the first camera itself; the others keep their own threads.
    SplitWork::Run(engines.size(), work,
                   [&engines](int k) { return ParallelEvaluation::CameraPool(engines[k]->CameraIndex()); });
}
}  // namespace

QThreadPool *ParallelEvaluation::Pool()
{
    static QThreadPool *pool = SplitWork::NewPool(QThread::idealThreadCount());
    return pool;
}

void ParallelEvaluation::KeepWorkingMemory(bool keep)
{
    // A frame's SIFT pyramids (up to 8 MB an image) and buffers are freed and taken again every frame.
    // By default glibc maps the largest of them afresh each time and trims the heap's top, so every frame
    // pays the kernel for faulting in zeroed pages; kept, the freed blocks serve the next frame. The large
    // images are kept in one pool for all threads: in malloc's heaps every thread that ever ran a loop of
    // a camera's frame would keep its own peak.
    WorkingMemoryPool::Install(keep);
#ifdef __GLIBC__
    constexpr int LargestHeapBlock = 32 << 20;  // glibc's ceiling for blocks served from the heap
    constexpr int KeptFreeTop = 1 << 30;
    constexpr int GlibcFirstThreshold = 128 << 10;
    if (keep) {
        mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
        mallopt(M_TRIM_THRESHOLD, KeptFreeTop);
    } else {
        mallopt(M_MMAP_THRESHOLD, GlibcFirstThreshold);
        mallopt(M_TRIM_THRESHOLD, GlibcFirstThreshold);
        malloc_trim(0);
    }
#else
    Q_UNUSED(keep);
#endif
}

QThreadPool *ParallelEvaluation::CameraPool(int camera)
{
    static QThreadPool *pools[MaxCameras] = {};
    static std::once_flag made[MaxCameras];
    if (camera < 0 || camera >= MaxCameras)
        return Pool();
    std::call_once(made[camera], [camera] { pools[camera] = SplitWork::NewPool(1); });
    return pools[camera];
}

ParallelEvaluation::Sharing ParallelEvaluation::CurrentSharing()
{
    return sharing.load();
}

void ParallelEvaluation::SetSharing(Sharing s)
{
    sharing.store(s);
}

QList<DetectionOutcome> ParallelEvaluation::Run(const QList<CammerAlgorithm *> &engines, int position,
                                                int locatePosition, const Hooks &hooks)
{
    const int n = engines.size();
    // What only the camera can answer is asked here, in order, before any image work starts.
    for (CammerAlgorithm *engine : engines)
        engine->PrepareDetect(position);

    QVector<DetectionOutcome> outcomes(n);
    const Sharing resolved = Resolved(CurrentSharing(), n);
    // OpenCV runs one parallel loop at a time, so while several cameras run most of their loops go
    // through serially; the cores are shared out among the cameras for the steps the engine splits
    // itself (a share of 1: a camera does them alone). One camera, or cameras inside one OpenCV loop,
    // leave them to OpenCV's loops (0).
    const bool ownThreads = resolved == Sharing::ThreadPerCamera || resolved == Sharing::Nested;
    const int share = n > 1 && ownThreads ? std::max(1, (cv::getNumberOfCPUs() + n / 2) / n) : 0;
    const std::function<void(int)> work = [&](int k) {
        CammerAlgorithm *engine = engines[k];
        const int before = SplitWork::Share();
        SplitWork::SetShare(share);
        engine->Register(position);
        engine->Locate(locatePosition);
        if (hooks.imageWork)
            hooks.imageWork(k);
        outcomes[k] = engine->Measure(position);
        SplitWork::SetShare(before);
    };
    switch (resolved) {
    case Sharing::Nested:
    case Sharing::ByCores:
        OnPool(engines, work);
        break;
    case Sharing::ThreadPerCamera:
        // A loop of one pass is OpenCV's running loop while the cameras run, so their own loops stay in
        // their threads: one busy thread per camera, none waiting on a share of OpenCV's threads.
        cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range &) { OnPool(engines, work); });
        break;
    case Sharing::OneLoop:
        cv::parallel_for_(
            cv::Range(0, n),
            [&](const cv::Range &r) {
                for (int k = r.start; k < r.end; ++k)
                    work(k);
            },
            n);
        break;
    }

    for (int k = 0; k < n; ++k) {
        if (hooks.beforeCommit)
            hooks.beforeCommit(k);
        engines[k]->Commit(outcomes[k]);
    }
    return outcomes.toList();
}

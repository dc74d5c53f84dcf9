// Evaluation of one position on several cameras at once: each camera's image work (registration,
// positioning, measuring its ROIs) touches only that camera's data, so it runs on a pool thread per
// camera; what reaches shared state (operator log, temperature list, result store) is committed
// afterwards in the calling thread in camera order, so the outcome is the same as one camera after another.
#pragma once

#include <QList>
#include <functional>

#include "vision/engine/detectionoutcome.h"

class CammerAlgorithm;
class QThreadPool;

class ParallelEvaluation
{
public:
    // Hooks of the caller, by index into the engine list: `imageWork` runs on the pool thread right
    // after positioning (it may touch only that camera's data); `beforeCommit` runs in the calling
    // thread before the camera's results are committed (the cycle sets the result store's camera there).
    struct Hooks
    {
        std::function<void(int k)> imageWork;
        std::function<void(int k)> beforeCommit;
    };

    // How several cameras share the cores with OpenCV's own threads. OpenCV runs one parallel loop at
    // a time in the whole process; a loop started while another runs goes through in its caller's thread.
    enum class Sharing
    {
        // A pool thread per camera, OpenCV's loops inside spread over its threads whenever none other runs.
        Nested,
        // A pool thread per camera, every OpenCV loop in its camera's thread while the cameras run.
        ThreadPerCamera,
        // One OpenCV loop over the cameras on OpenCV's own threads; when another thread's loop runs at
        // that moment, the cameras go one after another.
        OneLoop,
        // Nested with half a core or more to spare per camera, else a thread per camera.
        ByCores,
    };

    // Register(position), Locate(locatePosition) and the measurement of `position` for every engine on
    // the pool, then the commits in order. Returns the outcomes in engine order. With a pool thread per
    // camera, each camera splits its own steps (match searches, warp) over its share of the cores
    // (SplitWork); the results are the same however they are split.
    static QList<DetectionOutcome> Run(const QList<CammerAlgorithm *> &engines, int position, int locatePosition,
                                       const Hooks &hooks = Hooks());

    // The arrangement Run uses for two cameras or more (one camera always has OpenCV's threads to itself);
    // ByCores unless set.
    static Sharing CurrentSharing();
    static void SetSharing(Sharing sharing);

    // The pool the image work runs on: one thread per core.
    static QThreadPool *Pool();
    // The one thread camera c's image work runs on (besides the calling thread, which takes the first
    // engine itself). Memory that a thread frees stays with that thread's heap for its next use, so a
    // camera on a thread of its own finds its own buffers there again, and the memory kept is that of
    // the cameras, not the peak of every pool thread that once ran one. Outside 0..7: Pool().
    static QThreadPool *CameraPool(int camera);

    // Keeps the memory a frame's image work frees for the next frame (true; set once at start) instead
    // of handing it back to the kernel and taking zeroed pages again every frame (false: glibc's own
    // first thresholds, and what is free given back now). Large image buffers are kept in one pool that
    // serves every thread (WorkingMemoryPool), the rest by malloc. Results are the same either way.
    static void KeepWorkingMemory(bool keep);
};

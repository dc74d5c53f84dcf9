// Evaluation of one position on several cameras at once: each camera's image work (registration,
// positioning, measuring its ROIs) touches only that camera's data, so it runs on a pool thread per
// camera; what reaches shared state (operator log, temperature list, result store) is committed
// afterwards in the calling thread in camera order, so the outcome is the same as one camera after another.
#pragma once

#include <QList>
#include <functional>

#include "vision/detectionoutcome.h"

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

    // Register(position), Locate(locatePosition) and the measurement of `position` for every engine on
    // the pool, then the commits in order. Returns the outcomes in engine order.
    static QList<DetectionOutcome> Run(const QList<CammerAlgorithm *> &engines, int position, int locatePosition,
                                       const Hooks &hooks = Hooks());

    // The pool the image work runs on: one thread per core.
    static QThreadPool *Pool();
};

// Several cameras' image work at once, their side effects in camera order.
#include "vision/parallelevaluation.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <vector>

#include "vision/cammeralgorithm.h"

QThreadPool *ParallelEvaluation::Pool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(QThread::idealThreadCount());
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

QList<DetectionOutcome> ParallelEvaluation::Run(const QList<CammerAlgorithm *> &engines, int position,
                                                int locatePosition, const Hooks &hooks)
{
    const int n = engines.size();
    // What only the camera can answer is asked here, in order, before any image work starts.
    for (CammerAlgorithm *engine : engines)
        engine->PrepareDetect(position);

    QVector<DetectionOutcome> outcomes(n);
    auto work = [&](int k) {
        CammerAlgorithm *engine = engines[k];
        engine->Register(position);
        engine->Locate(locatePosition);
        if (hooks.imageWork)
            hooks.imageWork(k);
        outcomes[k] = engine->Measure(position);
    };
    std::vector<QFuture<void>> running;
    running.reserve(n);
    for (int k = 1; k < n; ++k)
        running.push_back(QtConcurrent::run(Pool(), work, k));
    if (n > 0)
        work(0);  // the calling thread takes the first camera itself
    for (QFuture<void> &f : running)
        f.waitForFinished();

    for (int k = 0; k < n; ++k) {
        if (hooks.beforeCommit)
            hooks.beforeCommit(k);
        engines[k]->Commit(outcomes[k]);
    }
    return outcomes.toList();
}

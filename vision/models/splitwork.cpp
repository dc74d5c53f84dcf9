// A camera's own work split over helper threads.
#include "vision/models/splitwork.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace {
thread_local int share = 0;
}

int SplitWork::Share()
{
    return share;
}

void SplitWork::SetShare(int threads)
{
    share = threads < 0 ? 0 : threads;
}

QThreadPool *SplitWork::NewPool(int threads)
{
    auto *pool = new QThreadPool();
    pool->setMaxThreadCount(threads);
    pool->setExpiryTimeout(-1);
    return pool;
}

QThreadPool *SplitWork::Pool()
{
    static QThreadPool *pool = NewPool(QThread::idealThreadCount());
    return pool;
}

void SplitWork::Run(int parts, const std::function<void(int)> &part)
{
    Run(parts, part, [](int) { return Pool(); });
}

void SplitWork::Run(int parts, const std::function<void(int)> &part, const std::function<QThreadPool *(int)> &poolOf)
{
    // Not QFuture::waitForFinished: it would take a part that has not started into this thread and
    // run the parts one after another.
    QSemaphore finished;
    for (int k = 1; k < parts; ++k)
        poolOf(k)->start(QRunnable::create([&part, &finished, k] {
            part(k);
            finished.release();
        }));
    if (parts > 0)
        part(0);
    if (parts > 1)
        finished.acquire(parts - 1);
}

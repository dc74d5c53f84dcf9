// System clock with a replaceable source for tests.
#include "results/resultclock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace {
QMutex clockMutex;
std::function<QDateTime()> nowSource;
std::function<void(int)> sleepSource;
}  // namespace

QDateTime ResultClock::Now()
{
    std::function<QDateTime()> source;
    {
        QMutexLocker lock(&clockMutex);
        source = nowSource;
    }
    return source ? source() : QDateTime::currentDateTime();
}

void ResultClock::Sleep(int ms)
{
    std::function<void(int)> source;
    {
        QMutexLocker lock(&clockMutex);
        source = sleepSource;
    }
    if (source)
        source(ms);
    else if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void ResultClock::SetForTest(std::function<QDateTime()> now, std::function<void(int)> sleep)
{
    QMutexLocker lock(&clockMutex);
    nowSource = std::move(now);
    sleepSource = std::move(sleep);
}

void ResultClock::Reset()
{
    SetForTest({}, {});
}

// Settable clock for the result services' tests.
#include "fakeresultclock.h"

#include <QMutexLocker>

#include "results/resultclock.h"

// Gives ResultClock two callbacks that use this object, so it must live as long as the clock is
// asked; the destructor takes them out.
FakeResultClock::FakeResultClock(const QDateTime &start) : now(start)
{
    ResultClock::SetForTest([this] { return Now(); },
                            [this](int ms) {
                                // A wait of 1500 ms at 10:00:00 returns at once and leaves the
                                // clock at 10:00:01.500.
                                QMutexLocker lock(&mutex);
                                sleeps.append(ms);
                                now = now.addMSecs(ms);
                            });
}

FakeResultClock::~FakeResultClock()
{
    ResultClock::Reset();
}

void FakeResultClock::Set(const QDateTime &time)
{
    QMutexLocker lock(&mutex);
    now = time;
}

QDateTime FakeResultClock::Now() const
{
    QMutexLocker lock(&mutex);
    return now;
}

QList<int> FakeResultClock::Sleeps() const
{
    QMutexLocker lock(&mutex);
    return sleeps;
}

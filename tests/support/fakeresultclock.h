// A settable clock for the result services: Now() returns the set time and every wait advances it, so
// tests drive the day rotation and the picture names without sleeping. Restores the real clock on exit.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>

class FakeResultClock
{
public:
    explicit FakeResultClock(const QDateTime &start);
    ~FakeResultClock();
    FakeResultClock(const FakeResultClock &) = delete;
    FakeResultClock &operator=(const FakeResultClock &) = delete;

    void Set(const QDateTime &time);
    QDateTime Now() const;
    // The waits asked for, in order.
    QList<int> Sleeps() const;

private:
    mutable QMutex mutex;
    QDateTime now;
    QList<int> sleeps;
};

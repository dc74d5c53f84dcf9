// A FIFO laid in the place of a file, with a watchdog: when a reader is still held in its open after a
// generous limit, the watchdog opens the FIFO for writing so the reader goes on, and the test can fail
// on readerWasHeld() instead of hanging until its time-out.
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class FifoInPlace
{
public:
    explicit FifoInPlace(const QString &name, int limitMs = 10000);
    ~FifoInPlace();
    FifoInPlace(const FifoInPlace &) = delete;
    FifoInPlace &operator=(const FifoInPlace &) = delete;

    bool made() const { return made_; }
    // A reader waited in its open past the limit (and was let through by the watchdog).
    bool readerWasHeld() const { return held_; }

private:
    void Watch(int limitMs);

    QString name_;
    bool made_ = false;
    std::atomic<bool> held_{false};
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watchdog_;
};

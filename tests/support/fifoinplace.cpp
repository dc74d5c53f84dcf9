// The FIFO in a file's place and its watchdog.
#include "fifoinplace.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoInPlace::FifoInPlace(const QString &name, int limitMs) : name_(name)
{
    made_ = ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
    if (made_)
        watchdog_ = std::thread([this, limitMs] { Watch(limitMs); });
}

FifoInPlace::~FifoInPlace()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (watchdog_.joinable())
        watchdog_.join();
}

void FifoInPlace::Watch(int limitMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return stopping_; }))
        return;
    // Past the limit: a writer's open succeeds without waiting only while a reader is held in its open.
    // Tried until the test goes on, since the reader may come to the FIFO only now.
    while (!stopping_) {
        const int fd = ::open(QFile::encodeName(name_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            held_ = true;
            ::close(fd);
        }
        stop_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; });
    }
}

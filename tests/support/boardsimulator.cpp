// Pseudo-terminal IO-board simulator for the serial tests and the benchmark.
#include "boardsimulator.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QtDebug>

namespace {
// Adds the bytes modulo 256, which is the checksum used in both frame formats. For command 1 with
// value 0x0203, 0x5F + 0x01 + 0x03 + 0x02 gives 0x65.
unsigned char Sum(const unsigned char *bytes, int count)
{
    unsigned s = 0;
    for (int i = 0; i < count; ++i)
        s += bytes[i];
    return static_cast<unsigned char>(s);
}
}  // namespace

// If openpty fails, the object stays usable as an empty shell: both descriptors are -1, the device
// path is not set and no thread runs, so unplug() has nothing to join or close.
BoardSimulator::BoardSimulator()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        qWarning("openpty: %s", std::strerror(errno));
        master_ = slave_ = -1;
        return;
    }
    // Raw on both ends so no byte is echoed, translated or held for a line.
    termios attributes{};
    tcgetattr(slave_, &attributes);
    cfmakeraw(&attributes);
    tcsetattr(slave_, TCSANOW, &attributes);
    tcgetattr(master_, &attributes);
    cfmakeraw(&attributes);
    tcsetattr(master_, TCSANOW, &attributes);
    devicePath_ = QString::fromLocal8Bit(name);
    // Started last, because loop() uses master_ at once and the terminal must already be raw by
    // then.
    thread_ = std::thread([this] { loop(); });
}

BoardSimulator::~BoardSimulator()
{
    unplug();
}

// The thread is joined before the descriptors are closed, so loop() never polls a closed one. The
// write lock keeps the close out of the middle of a writeRaw() or injectInputs() call. Resetting
// to -1 lets the destructor run this again after an explicit unplug.
void BoardSimulator::unplug()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

QByteArray BoardSimulator::replyFrame(int code, int d0, int d1, int d2, int d3)
{
    unsigned char f[8] = {0x5F, static_cast<unsigned char>(code), static_cast<unsigned char>(d0),
                          static_cast<unsigned char>(d1), static_cast<unsigned char>(d2),
                          static_cast<unsigned char>(d3), 0, 0xF5};
    f[6] = Sum(f, 6);
    return QByteArray(reinterpret_cast<const char *>(f), 8);
}

// The value travels low byte first, so 0x0203 is sent as 03 02. The layout must match the check in
// loop(), with the checksum in byte 4 covering bytes 0 to 3.
QByteArray BoardSimulator::commandFrame(int code, int value)
{
    unsigned char f[6] = {0x5F, static_cast<unsigned char>(code), static_cast<unsigned char>(value & 0xFF),
                          static_cast<unsigned char>((value >> 8) & 0xFF), 0, 0xF5};
    f[4] = Sum(f, 4);
    return QByteArray(reinterpret_cast<const char *>(f), 6);
}

void BoardSimulator::writeRaw(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(writeMutex_);
    writeLocked(bytes);
}

// The caller must hold writeMutex_, which keeps frames from interleaving. One write may accept
// only part of the data, hence the loop; on a lasting error the remaining bytes are dropped.
void BoardSimulator::writeLocked(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(master_, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            qWarning("board simulator write: %s", std::strerror(errno));
            return;
        }
        p += n;
        left -= n;
    }
}

std::chrono::steady_clock::time_point BoardSimulator::injectInputs(int word)
{
    // Under the write lock, so no reply with the old inputs can follow the new one.
    std::lock_guard<std::mutex> lock(writeMutex_);
    setInputs(word);
    const int in = inputs_;
    const int out = outputs_;
    const QByteArray frame = replyFrame(2, in & 0xFF, (in >> 8) & 0x03, out & 0xFF, (out >> 8) & 0x03);
    // Taken before the write, so a reaction to this frame cannot carry an earlier time than the
    // returned one.
    const auto at = std::chrono::steady_clock::now();
    writeLocked(frame);
    return at;
}

QList<BoardSimulator::Command> BoardSimulator::commands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

QList<int> BoardSimulator::outputWordsBefore(std::chrono::steady_clock::time_point until) const
{
    QList<int> words;
    // commands() returns a copy, so the mutex is not held while filtering. Commands decoded in the
    // same read share one timestamp.
    for (const Command &command : commands()) {
        if (command.code == 1 && command.at < until)
            words.append(command.value);
    }
    return words;
}

QByteArray BoardSimulator::received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// Bytes of a half-received frame in pending_ are kept, so that frame still decodes and is listed
// once its rest arrives.
void BoardSimulator::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
    received_.clear();
}

// Counts everything recorded since the last clear(), so it returns immediately if enough commands
// are already there, and false on timeout.
bool BoardSimulator::waitForCommands(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return commands_.size() >= count; });
}

void BoardSimulator::loop()
{
    char buffer[512];
    while (!stop_) {
        // While frozen nothing is read, so sent bytes wait in the terminal's buffer; the sleep
        // avoids a busy loop.
        if (frozen_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p{master_, POLLIN, 0};
        // The 10 ms timeout bounds how long an idle loop takes to notice stop_ or frozen_.
        const int ready = ::poll(&p, 1, 10);
        if (ready <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const auto now = std::chrono::steady_clock::now();
        QList<Command> found;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.append(buffer, static_cast<int>(n));
            pending_.append(buffer, static_cast<int>(n));
            // Split into 6-byte command frames; bytes that start none are skipped.
            int at = 0;
            // One stray byte before a valid frame fails at offset 0, matches at 1 and leaves the
            // offset at 7. Fewer than six leftover bytes stay in pending_ for the next read.
            while (pending_.size() - at >= 6) {
                const auto *f = reinterpret_cast<const unsigned char *>(pending_.constData()) + at;
                if (f[0] == 0x5F && f[5] == 0xF5 && f[4] == Sum(f, 4)) {
                    Command c;
                    c.code = f[1];
                    c.value = f[2] | (f[3] << 8);
                    c.at = now;
                    commands_.append(c);
                    found.append(c);
                    at += 6;
                } else {
                    ++at;
                }
            }
            pending_.remove(0, at);
        }
        arrived_.notify_all();
        // Runs after mutex_ is released and the commands are recorded, so whoever sees a reply can
        // already find its command in commands().
        for (const Command &c : found)
            handle(c);
    }
}

void BoardSimulator::handle(const Command &command)
{
    if (muted_)
        return;
    // Happens before the autoReply_ check, so outputs change even without a reply, whereas a muted
    // board ignores the command. The mask keeps ten bits, as the reply carries eight plus two.
    if (command.code == 1)
        outputs_ = command.value & 0x3FF;
    if (!autoReply_)
        return;
    std::lock_guard<std::mutex> lock(writeMutex_);
    const int in = inputs_;
    const int out = outputs_;
    switch (command.code) {
    case 1:
    case 2:
        writeLocked(replyFrame(command.code, in & 0xFF, (in >> 8) & 0x03, out & 0xFF, (out >> 8) & 0x03));
        break;
    case 3:
    case 4: {
        // Codes 3 and 4 share this counter, so successive queries get different values, sent low
        // byte first: 0x0102 goes out as 02 01 00 00.
        const unsigned v = ++queryValue_;
        writeLocked(replyFrame(command.code, v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF));
        break;
    }
    default:
        break;
    }
}

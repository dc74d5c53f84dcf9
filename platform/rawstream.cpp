// The raw thermal stream's client thread: connect, ask for the path, read frames, reconnect.
#include "platform/rawstream.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr uint8_t Magic[4] = {'F', 'R', 'A', 'W'};
constexpr int PollStepMs = 100;

void Put32(uint8_t *out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t *in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}
}  // namespace

RawStream::RawStream(std::string host, uint16_t port) : host_(std::move(host)), port_(port) {}

RawStream::~RawStream() { Stop(); }

void RawStream::Start(const std::string &path, int maxPacketSize, FotricFrameCallback callback, void *user)
{
    if (thread_.joinable())
        return;
    path_ = path;
    chunk_ = maxPacketSize > 0 ? static_cast<size_t>(maxPacketSize) : 65536;
    callback_ = callback;
    user_ = user;
    stop_.store(false);
    thread_ = std::thread(&RawStream::Run, this);
}

void RawStream::Stop()
{
    if (!thread_.joinable())
        return;
    stop_.store(true);
    thread_.join();
}

void RawStream::WriteHeader(uint8_t out[HeaderBytes], uint32_t width, uint32_t height, uint32_t frameNumber)
{
    std::memcpy(out, Magic, 4);
    Put32(out + 4, width);
    Put32(out + 8, height);
    Put32(out + 12, frameNumber);
}

bool RawStream::ReadHeader(const uint8_t in[HeaderBytes], uint32_t *width, uint32_t *height, uint32_t *frameNumber)
{
    if (std::memcmp(in, Magic, 4) != 0)
        return false;
    *width = Get32(in + 4);
    *height = Get32(in + 8);
    *frameNumber = Get32(in + 12);
    return *width >= 1 && *height >= 1 && *width <= MaxSide && *height <= MaxSide;
}

void RawStream::Run()
{
    bool reported = false;
    while (!stop_.load()) {
        const int fd = Connect();
        if (fd < 0) {
            if (!reported)
                qInfo("raw stream %s:%u: no connection yet, retrying", host_.c_str(), unsigned(port_));
            reported = true;
            Pause(RetryMs);
            continue;
        }
        reported = false;
        qInfo("raw stream %s:%u connected", host_.c_str(), unsigned(port_));
        Serve(fd);
        ::close(fd);
        if (stop_.load())
            break;
        qWarning("raw stream %s:%u lost, reconnecting", host_.c_str(), unsigned(port_));
        if (callback_)
            callback_(-1, nullptr, user_);
        Pause(RetryMs);
    }
}

int RawStream::Connect()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const std::string service = std::to_string(port_);
    if (::getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return -1;
    int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0) {
        int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            rc = (::poll(&p, 1, ConnectTimeoutMs) == 1 &&
                  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                     ? 0
                     : -1;
        }
        if (rc != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::string request = path_ + "\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RawStream::Serve(int fd)
{
    uint8_t header[HeaderBytes];
    while (!stop_.load()) {
        if (!ReadFully(fd, header, HeaderBytes))
            return;
        FotricRawFrame frame;
        if (!ReadHeader(header, &frame.width, &frame.height, &frame.frameNumber)) {
            qWarning("raw stream %s:%u: malformed frame header, dropping the connection", host_.c_str(),
                     unsigned(port_));
            return;
        }
        frame.valueCount = frame.width * frame.height;
        payload_.resize(size_t(frame.valueCount) * 2);
        if (!ReadFully(fd, payload_.data(), payload_.size()))
            return;
        values_.resize(frame.valueCount);
        for (uint32_t i = 0; i < frame.valueCount; ++i)
            values_[i] = static_cast<uint16_t>(payload_[2 * i] | payload_[2 * i + 1] << 8);
        frame.raw = values_.data();
        if (callback_)
            callback_(0, &frame, user_);
    }
}

bool RawStream::ReadFully(int fd, uint8_t *into, size_t bytes)
{
    size_t done = 0;
    while (done < bytes) {
        if (stop_.load())
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, PollStepMs);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        const ssize_t got = ::recv(fd, into + done, std::min(bytes - done, chunk_), 0);
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

void RawStream::Pause(int ms)
{
    for (int waited = 0; waited < ms && !stop_.load(); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

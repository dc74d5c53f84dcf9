// The project's own raw thermal stream over TCP: the client sends the stream path as one line, the
// camera answers with frames, each a 16-byte header ("FRAW", width, height, frame number, all
// little-endian 32-bit) followed by width x height little-endian 16-bit values.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/fotricstream.h"

class RawStream
{
public:
    static constexpr int HeaderBytes = 16;
    // Largest side accepted from the wire: no sensor is bigger, and a header beyond it is not trusted
    // with an allocation.
    static constexpr uint32_t MaxSide = 4096;
    static constexpr int ConnectTimeoutMs = 500;
    static constexpr int RetryMs = 200;

    RawStream(std::string host, uint16_t port);
    ~RawStream();
    RawStream(const RawStream &) = delete;
    RawStream &operator=(const RawStream &) = delete;

    // Starts the stream thread; a running stream is left as it is.
    void Start(const std::string &path, int maxPacketSize, FotricFrameCallback callback, void *user);
    // Ends the thread and its connection; afterwards the callback is not called again.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The frame header on the wire.
    static void WriteHeader(uint8_t out[HeaderBytes], uint32_t width, uint32_t height, uint32_t frameNumber);
    // False when the magic is wrong or a side is 0 or above MaxSide.
    static bool ReadHeader(const uint8_t in[HeaderBytes], uint32_t *width, uint32_t *height, uint32_t *frameNumber);

private:
    void Run();
    // One connection: frames until it breaks or the stream stops.
    void Serve(int fd);
    int Connect();
    // Reads exactly `bytes`, waiting in short steps so a stop is seen; false on close, error or stop.
    bool ReadFully(int fd, uint8_t *into, size_t bytes);
    void Pause(int ms);

    const std::string host_;
    const uint16_t port_;
    std::string path_;
    size_t chunk_ = 65536;
    FotricFrameCallback callback_ = nullptr;
    void *user_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<uint8_t> payload_;
    std::vector<uint16_t> values_;
};

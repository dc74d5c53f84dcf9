// The raw-stream calls the Fotric thermal camera driver makes. The vendor's stream library is not on
// this machine; these calls run the project's own framing over TCP (RawStream) in its place.
#pragma once

#include <cstdint>

class RawStream;

// What the frame callback receives: the raw frame first, row after row, then its size and number.
struct FotricRawFrame
{
    const uint16_t *raw = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameNumber = 0;
    uint32_t valueCount = 0;  // width x height values at raw
};

// Called in the stream's own thread; status 0 with a frame, non-zero when the connection was lost.
using FotricFrameCallback = void (*)(int status, const FotricRawFrame *frame, void *user);

// Makes a stream object for host:port into *handle; 0 on success.
int streamsdk_create_stream(const char *host, uint16_t port, RawStream **handle);
// Connects (and keeps reconnecting while the camera is away) and delivers frames to the callback.
void streamsdk_start_stream(RawStream *handle, const char *path, int maxPacketSize,
                            FotricFrameCallback callback, void *user);
// Stops delivery; no callback runs after it returns.
void streamsdk_stop_stream(RawStream *handle);
void streamsdk_destroy_stream(RawStream *handle);

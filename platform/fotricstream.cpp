// The raw-stream calls of the thermal camera driver, over the project's own RawStream.
#include "platform/fotricstream.h"

#include "platform/rawstream.h"

// Wraps a heap-allocated RawStream in plain functions: the caller owns the handle from create
// until destroy.
int streamsdk_create_stream(const char *host, uint16_t port, RawStream **handle)
{
    // On -1 *handle keeps its old value.
    if (!host || !handle)
        return -1;
    *handle = new RawStream(host, port);
    return 0;
}

void streamsdk_start_stream(RawStream *handle, const char *path, int maxPacketSize, FotricFrameCallback callback,
                            void *user)
{
    if (handle)
        handle->Start(path ? path : "", maxPacketSize, callback, user);
}

void streamsdk_stop_stream(RawStream *handle)
{
    if (handle)
        handle->Stop();
}

// Null is harmless here too; any other handle must not be used afterwards.
void streamsdk_destroy_stream(RawStream *handle) { delete handle; }

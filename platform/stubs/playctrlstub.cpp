// Stand-in for the player library "PlayCtrl.dll": it "decodes" the stream of the network device
// stand-in, whose data blocks carry a width, a height and one YV12 picture, by handing each picture
// to the display callback of its port. It records its calls and can report a full buffer.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hcnetsdk.h"
#include "platform/stubs/stubcalllog.h"

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int PortCount = 16;
constexpr uint32_t ErrorNone = 0;
constexpr uint32_t ErrorParameter = 2;
constexpr uint32_t ErrorOrder = 3;
constexpr uint32_t ErrorHeader = 5;

struct Port
{
    bool taken = false;
    bool open = false;
    bool playing = false;
    PlayM4DisplayCallback callback = nullptr;
    int32_t userValue = 0;
    uint32_t lastError = ErrorNone;
};

std::mutex stateMutex;
Port ports[PortCount];
StubCallLog callLog;
int fullInputs = 0;  // the next inputs that fail with a full buffer

Port *PortAt(int32_t port) { return port >= 0 && port < PortCount && ports[port].taken ? &ports[port] : nullptr; }

int Fail(Port *port, uint32_t error)
{
    if (port)
        port->lastError = error;
    return 0;
}

void Record(const std::string &call, int32_t port) { callLog.Add(call + " " + std::to_string(port)); }

}  // namespace

STUB_EXPORT int PlayM4_GetPort(int32_t *port)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    for (int32_t p = 0; p < PortCount; ++p) {
        if (!ports[p].taken) {
            ports[p] = Port();
            ports[p].taken = true;
            if (port)
                *port = p;
            Record("PlayM4_GetPort", p);
            return 1;
        }
    }
    return 0;
}

STUB_EXPORT int PlayM4_SetStreamOpenMode(int32_t port, uint32_t mode)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_SetStreamOpenMode", port);
    Port *p = PortAt(port);
    return p && mode == HcNetSdk::PlayerStreamRealTime ? 1 : Fail(p, ErrorParameter);
}

STUB_EXPORT int PlayM4_OpenStream(int32_t port, uint8_t *header, uint32_t headerSize, uint32_t bufferBytes)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_OpenStream", port);
    Port *p = PortAt(port);
    if (!p)
        return 0;
    if (!header || headerSize < 16 || std::memcmp(header, "YV12STUB", 8) != 0 || bufferBytes == 0)
        return Fail(p, ErrorHeader);
    p->open = true;
    return 1;
}

STUB_EXPORT int PlayM4_SetDisplayCallBackEx(int32_t port, PlayM4DisplayCallback callback, int32_t userValue)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_SetDisplayCallBackEx", port);
    Port *p = PortAt(port);
    if (!p)
        return 0;
    p->callback = callback;
    p->userValue = userValue;
    return 1;
}

STUB_EXPORT int PlayM4_SetDisplayBuf(int32_t port, uint32_t pictures)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_SetDisplayBuf", port);
    Port *p = PortAt(port);
    return p && pictures > 0 ? 1 : Fail(p, ErrorParameter);
}

STUB_EXPORT int PlayM4_Play(int32_t port, void *)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_Play", port);
    Port *p = PortAt(port);
    if (!p)
        return 0;
    if (!p->open)
        return Fail(p, ErrorOrder);
    p->playing = true;
    return 1;
}

STUB_EXPORT int PlayM4_InputData(int32_t port, uint8_t *data, uint32_t size)
{
    PlayM4DisplayCallback callback = nullptr;
    PlayM4DisplayInfo info;
    std::memset(&info, 0, sizeof info);
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        Port *p = PortAt(port);
        if (!p || !p->playing)
            return Fail(p, ErrorOrder);
        if (fullInputs > 0) {
            --fullInputs;
            return Fail(p, HcNetSdk::PlayerBufferFull);
        }
        if (!data || size < 8)
            return Fail(p, ErrorParameter);
        uint32_t width = 0, height = 0;
        std::memcpy(&width, data, 4);
        std::memcpy(&height, data + 4, 4);
        info.port = port;
        info.picture = data + 8;
        info.pictureBytes = static_cast<int32_t>(size - 8);
        info.width = static_cast<int32_t>(width);
        info.height = static_cast<int32_t>(height);
        info.userValue = p->userValue;
        callback = p->callback;
        p->lastError = ErrorNone;
    }
    // Decoded pictures are handed over outside the player's lock, as from its own display thread.
    if (callback)
        callback(&info);
    return 1;
}

STUB_EXPORT uint32_t PlayM4_GetLastError(int32_t port)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Port *p = PortAt(port);
    return p ? p->lastError : ErrorParameter;
}

STUB_EXPORT int PlayM4_Stop(int32_t port)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_Stop", port);
    Port *p = PortAt(port);
    if (!p)
        return 0;
    p->playing = false;
    return 1;
}

STUB_EXPORT int PlayM4_CloseStream(int32_t port)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_CloseStream", port);
    Port *p = PortAt(port);
    if (!p)
        return 0;
    p->open = false;
    return 1;
}

STUB_EXPORT int PlayM4_FreePort(int32_t port)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("PlayM4_FreePort", port);
    Port *p = PortAt(port);
    if (!p)
        return 0;
    *p = Port();
    return 1;
}

// --- test controls ---

STUB_EXPORT void PlayStub_Reset()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    for (Port &port : ports)
        port = Port();
    callLog.Clear();
    fullInputs = 0;
}

// The next `count` PlayM4_InputData calls fail with the full-buffer error.
STUB_EXPORT void PlayStub_FailInputs(int count)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    fullInputs = count;
}

STUB_EXPORT int PlayStub_CallLog(char *out, int size)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return callLog.Copy(out, size);
}

STUB_EXPORT int PlayStub_PortsInUse()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return static_cast<int>(std::count_if(ports, ports + PortCount, [](const Port &p) { return p.taken; }));
}

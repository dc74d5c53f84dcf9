// Stand-in for the Do3think camera library "DVPCamera64.dll": devices the test adds, frames and loss
// notices delivered from a thread of the library's own, and every call recorded with its arguments,
// so the Do3think driver's paths run without the vendor's library.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dvpcameralibrary.h"
#include "platform/stubs/stubcalllog.h"

// Keeps a table of simulated cameras and answers the library's C calls from it, while the DvpStub_
// functions let a test fill the table, force failures and read back the recorded calls. A camera
// is added, opened by name, given a stream callback and started, and from then on
// DvpStub_PushFrame delivers to it. One mutex guards the table, the call log and the failure
// settings, and every exported function takes it. The two functions that call back copy the
// callback under the lock and release it before calling, so a callback can call the library again.
// Failures are reported as 0 instead of Lib::Ok.
#define DVP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Lib = DvpCameraLibrary;

// One simulated camera. Its place in the vector plus one is its handle, so devices are appended or
// cleared all together; removing one from the middle would shift the handles of those behind it.
struct Device
{
    std::string name;
    std::string key;
    // DvpStub_AddDevice sets the size, and pushed frames report it. dvpSetRoi leaves it unchanged.
    Lib::Region region{0, 0, 64, 48};
    bool open = false;
    int streamState = Lib::StreamStopped;
    // The live values start at 0 and not at the defaults below, so a reader sees 10000 here only
    // after dvpLoadDefault or an explicit set.
    double exposure = 0;
    float gain = 0;
    int sharpness = 0, contrast = 0, gamma = 0;
    // What dvpLoadDefault restores.
    double defaultExposure = 10000;
    float defaultGain = 1;
    int defaultSharpness = 0, defaultContrast = 0, defaultGamma = 100;
    Lib::StreamCallback stream = nullptr;
    void *streamContext = nullptr;
    // Needs no running stream: DvpStub_Lose looks at this pointer alone, and dvpClose clears it.
    Lib::EventCallback event = nullptr;
    void *eventContext = nullptr;
};

// Not recursive, so a function that holds it must not call another exported function.
std::mutex mutex;
std::vector<Device> devices;
StubCallLog calls;
// What dvpRefresh returns; the device count is filled in whatever this says.
int refreshStatus = Lib::Ok;
// Indexes for which dvpEnum fails although the device still counts in dvpRefresh and can be opened
// by name.
std::set<unsigned> failingEnum;

// Handles count from 1. With two devices, handle 2 gives devices[1], while 0, 3 and the handle of
// a closed device give null. The caller holds the mutex, and the pointer is good only while it
// does, because adding a device may move the vector's storage.
Device *Find(Lib::Handle handle)
{
    if (handle == 0 || handle > devices.size() || !devices[handle - 1].open)
        return nullptr;
    return &devices[handle - 1];
}

}  // namespace

// --- the library's functions ---

DVP_EXPORT int dvpRefresh(uint32_t *count)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpRefresh");
    if (count)
        *count = static_cast<uint32_t>(devices.size());
    return refreshStatus;
}

DVP_EXPORT int dvpEnum(uint32_t index, Lib::CameraInfo *info)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpEnum %u", index);
    if (!info || index >= devices.size() || failingEnum.count(index))
        return 0;
    // Zeroing first and copying one byte less than each field holds keeps both texts terminated,
    // even when a name or key is cut.
    std::memset(info, 0, sizeof *info);
    std::strncpy(info->bytes + Lib::InfoNameOffset, devices[index].name.c_str(), Lib::InfoNameBytes - 1);
    std::strncpy(info->bytes + Lib::InfoKeyOffset, devices[index].key.c_str(), Lib::InfoKeyBytes - 1);
    return Lib::Ok;
}

DVP_EXPORT int dvpOpenByName(const char *name, int mode, Lib::Handle *handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpOpenByName %s %d", name ? name : "", mode);
    // The first device with the name wins. Opening one that is already open succeeds again and
    // gives the same handle; there is no count of opens, so a single close ends them all.
    for (size_t i = 0; i < devices.size(); ++i) {
        if (name && devices[i].name == name) {
            devices[i].open = true;
            *handle = static_cast<Lib::Handle>(i + 1);
            return Lib::Ok;
        }
    }
    return 0;
}

DVP_EXPORT int dvpClose(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpClose");
    // The call is logged before the handle is checked, as in the other recording functions, so
    // refused calls appear in the log too.
    Device *device = Find(handle);
    if (!device)
        return 0;
    device->open = false;
    device->streamState = Lib::StreamStopped;
    // With the callbacks gone, a reopened device delivers nothing until they are registered again.
    // Exposure, gain and the other values survive the close.
    device->stream = nullptr;
    device->event = nullptr;
    return Lib::Ok;
}

// The answer is in *valid and the return is Ok for an unknown handle as well. A device that was
// lost through DvpStub_Lose stays valid until it is closed.
DVP_EXPORT int dvpIsValid(Lib::Handle handle, bool *valid)
{
    std::lock_guard<std::mutex> lock(mutex);
    *valid = Find(handle) != nullptr;
    return Lib::Ok;
}

DVP_EXPORT int dvpGetStreamState(Lib::Handle handle, int *state)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device *device = Find(handle);
    if (!device)
        return 0;
    *state = device->streamState;
    return Lib::Ok;
}

DVP_EXPORT int dvpStart(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpStart");
    Device *device = Find(handle);
    if (!device)
        return 0;
    // Starting does not ask for a stream callback; without one, DvpStub_PushFrame refuses the
    // frame.
    device->streamState = Lib::StreamRunning;
    return Lib::Ok;
}

DVP_EXPORT int dvpStop(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpStop");
    Device *device = Find(handle);
    if (!device)
        return 0;
    device->streamState = Lib::StreamStopped;
    return Lib::Ok;
}

// Functions whose value is logged but not stored, since no getter reads it back. The function's
// name is joined to the format as text, so dvpSetGammaState with true logs "dvpSetGammaState 1".
#define DVP_RECORDED_BOOL(name)                              \
    DVP_EXPORT int name(Lib::Handle handle, bool on)         \
    {                                                        \
        std::lock_guard<std::mutex> lock(mutex);             \
        calls.Record(#name " %d", on ? 1 : 0);                     \
        return Find(handle) ? Lib::Ok : 0;                   \
    }
DVP_RECORDED_BOOL(dvpSetGammaState)
DVP_RECORDED_BOOL(dvpSetContrastState)
DVP_RECORDED_BOOL(dvpSetSharpnessState)

#define DVP_RECORDED_INT(name)                               \
    DVP_EXPORT int name(Lib::Handle handle, int value)       \
    {                                                        \
        std::lock_guard<std::mutex> lock(mutex);             \
        calls.Record(#name " %d", value);                          \
        return Find(handle) ? Lib::Ok : 0;                   \
    }
DVP_RECORDED_INT(dvpSetTargetFormat)
DVP_RECORDED_INT(dvpSetAeOperation)
DVP_RECORDED_INT(dvpSetTriggerSource)

DVP_EXPORT int dvpSetTriggerState(Lib::Handle handle, bool on)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpSetTriggerState %d", on ? 1 : 0);
    return Find(handle) ? Lib::Ok : 0;
}

DVP_EXPORT int dvpSetConfigString(Lib::Handle handle, const char *name, const char *value)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpSetConfigString %s %s", name, value);
    return Find(handle) ? Lib::Ok : 0;
}

DVP_EXPORT int dvpGetRoi(Lib::Handle handle, Lib::Region *region)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpGetRoi");
    Device *device = Find(handle);
    if (!device)
        return 0;
    *region = device->region;
    return Lib::Ok;
}

// Records the request without applying it: dvpGetRoi and pushed frames keep the size given to
// DvpStub_AddDevice.
DVP_EXPORT int dvpSetRoi(Lib::Handle handle, Lib::Region region)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpSetRoi %d %d %d %d", region.x, region.y, region.width, region.height);
    return Find(handle) ? Lib::Ok : 0;
}

DVP_EXPORT int dvpSetLinkTimeout(Lib::Handle handle, uint32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpSetLinkTimeout %u", milliseconds);
    return Find(handle) ? Lib::Ok : 0;
}

DVP_EXPORT int dvpRegisterEventCallback(Lib::Handle handle, Lib::EventCallback callback, int event, void *context)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpRegisterEventCallback %d", event);
    Device *device = Find(handle);
    if (!device)
        return 0;
    // One slot per device: a later registration replaces the earlier one, and null removes it. The
    // event number goes to the log and does not filter what is delivered.
    device->event = callback;
    device->eventContext = context;
    return Lib::Ok;
}

DVP_EXPORT int dvpRegisterStreamCallback(Lib::Handle handle, Lib::StreamCallback callback, int event, void *context)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpRegisterStreamCallback %d", event);
    Device *device = Find(handle);
    if (!device)
        return 0;
    // Kept apart from the event slot, so replacing one callback leaves the other and its context
    // alone.
    device->stream = callback;
    device->streamContext = context;
    return Lib::Ok;
}

DVP_EXPORT int dvpSetExposure(Lib::Handle handle, double microseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    // %g keeps six significant digits: 10000 is logged as 10000, but 1000000 as 1e+06. A test that
    // compares log text has to expect that form.
    calls.Record("dvpSetExposure %g", microseconds);
    Device *device = Find(handle);
    if (device)
        device->exposure = microseconds;
    return device ? Lib::Ok : 0;
}

DVP_EXPORT int dvpGetExposure(Lib::Handle handle, double *microseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device *device = Find(handle);
    if (!device)
        return 0;
    *microseconds = device->exposure;
    return Lib::Ok;
}

DVP_EXPORT int dvpSetAnalogGain(Lib::Handle handle, float gain)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpSetAnalogGain %g", gain);
    Device *device = Find(handle);
    if (device)
        device->gain = gain;
    return device ? Lib::Ok : 0;
}

DVP_EXPORT int dvpGetAnalogGain(Lib::Handle handle, float *gain)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device *device = Find(handle);
    if (!device)
        return 0;
    *gain = device->gain;
    return Lib::Ok;
}

// A setter and getter pair over one Device field. The setter logs and stores the value without a
// range check; the getter leaves no log entry, so polling does not fill the log.
#define DVP_VALUE(setter, getter, member)                            \
    DVP_EXPORT int setter(Lib::Handle handle, int value)             \
    {                                                                \
        std::lock_guard<std::mutex> lock(mutex);                     \
        calls.Record(#setter " %d", value);                                \
        Device *device = Find(handle);                               \
        if (device)                                                  \
            device->member = value;                                  \
        return device ? Lib::Ok : 0;                                 \
    }                                                                \
    DVP_EXPORT int getter(Lib::Handle handle, int *value)            \
    {                                                                \
        std::lock_guard<std::mutex> lock(mutex);                     \
        Device *device = Find(handle);                               \
        if (!device)                                                 \
            return 0;                                                \
        *value = device->member;                                     \
        return Lib::Ok;                                              \
    }
DVP_VALUE(dvpSetSharpness, dvpGetSharpness, sharpness)
DVP_VALUE(dvpSetContrast, dvpGetContrast, contrast)
DVP_VALUE(dvpSetGamma, dvpGetGamma, gamma)

DVP_EXPORT int dvpLoadDefault(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("dvpLoadDefault");
    Device *device = Find(handle);
    if (!device)
        return 0;
    // Copies the defaults over the live values and keeps the defaults, so it can be repeated.
    // Region, stream state and callbacks stay as they are.
    device->exposure = device->defaultExposure;
    device->gain = device->defaultGain;
    device->sharpness = device->defaultSharpness;
    device->contrast = device->defaultContrast;
    device->gamma = device->defaultGamma;
    return Lib::Ok;
}

// --- the tests' controls ---

DVP_EXPORT void DvpStub_Reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Handles given out before become invalid here. Once a new device is added and opened, handle
    // 1 means that new device.
    devices.clear();
    calls.Clear();
    refreshStatus = Lib::Ok;
    failingEnum.clear();
}

DVP_EXPORT void DvpStub_AddDevice(const char *name, const char *key, int width, int height)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Starts closed and stopped. Name and key must not be null, as they are turned into strings; a
    // second device with the same name can be listed but not opened by name.
    Device device;
    device.name = name;
    device.key = key;
    device.region = {0, 0, width, height};
    devices.push_back(device);
}

DVP_EXPORT void DvpStub_SetRefreshStatus(int status)
{
    std::lock_guard<std::mutex> lock(mutex);
    refreshStatus = status;
}

DVP_EXPORT void DvpStub_FailEnum(unsigned index)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Holds until DvpStub_Reset, and may name an index whose device is added later.
    failingEnum.insert(index);
}

DVP_EXPORT void DvpStub_SetDefaults(unsigned index, double exposureUs, float gain, int sharpness, int contrast, int gamma)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= devices.size())
        return;
    // Changes only what the next dvpLoadDefault restores; the values read by the getters stay the
    // same until then.
    Device &device = devices[index];
    device.defaultExposure = exposureUs;
    device.defaultGain = gain;
    device.defaultSharpness = sharpness;
    device.defaultContrast = contrast;
    device.defaultGamma = gamma;
}

// Delivers one frame from a library thread when the device is open, its stream runs and a frame
// callback is registered; returns whether it was delivered.
DVP_EXPORT int DvpStub_PushFrame(unsigned index, int format, const unsigned char *data, int bytes)
{
    // Copies of what the callback needs, taken under the lock and used after it is released.
    Lib::StreamCallback callback = nullptr;
    void *context = nullptr;
    Lib::FrameInfo info{};
    Lib::Handle handle = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (index >= devices.size())
            return 0;
        Device &device = devices[index];
        if (!device.open || device.streamState != Lib::StreamRunning || !device.stream)
            return 0;
        callback = device.stream;
        context = device.streamContext;
        // Width and height come from the region and the length from the caller; the two are not
        // compared.
        info = {format, device.region.width, device.region.height, bytes, 0};
        handle = index + 1;
    }
    // The callback gets a writable copy that lives until the join, so the caller's data is not
    // touched.
    std::vector<unsigned char> frame(data, data + bytes);
    // Waiting for the thread keeps the captured locals alive and means the callback has finished
    // when this returns. The caller must not hold a lock the callback needs, or both wait forever.
    std::thread library([&] { callback(handle, Lib::StreamFrameReady, context, &info, frame.data()); });
    library.join();
    return 1;
}

// The device's cable is pulled: the disconnect event from a library thread.
DVP_EXPORT int DvpStub_Lose(unsigned index)
{
    Lib::EventCallback callback = nullptr;
    void *context = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An open stream is not required, only a registered event callback. The device's own state
        // does not change: it stays open and running after the notice.
        if (index >= devices.size() || !devices[index].event)
            return 0;
        callback = devices[index].event;
        context = devices[index].eventContext;
    }
    std::thread library([&] { callback(index + 1, Lib::EventDisconnected, context, 0, nullptr); });
    library.join();
    return 1;
}

// The calls since the last clear, one a line.
DVP_EXPORT const char *DvpStub_Calls()
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls.Text();
}

DVP_EXPORT void DvpStub_ClearCalls()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Empties the log alone; devices, open handles and callbacks remain, so a test can look at the
    // calls of one step.
    calls.Clear();
}

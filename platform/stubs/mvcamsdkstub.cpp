// Stand-in for the camera library MVCAMSDK ("MVCAMSDK_X64.dll"): devices the test adds with their
// capabilities and values, frames and connection notices delivered from a thread of the library's own,
// and every call recorded with its arguments, so the MVCAMSDK driver's paths run without the library.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/mvcamsdklibrary.h"
#include "platform/stubs/stubcalllog.h"

// Plays the camera library in memory: the exported camera calls act on a device list that the test
// controls fill and adjust. A driver enumerates the devices, opens one by its serial number and
// passes the handle it gets to the later calls. Frames arrive once the device is open and playing
// with a frame callback set, and that callback can have the raw bytes converted by
// CameraImageProcess. One mutex guards the device list and the call log; it is released before a
// callback runs, so the callback can call back in.
#define MV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Lib = MvCamSdkLibrary;

// Holds both what a driver sets and what a test prescribes. Closing a device resets only the open
// and playing flags; values, callbacks and output format stay until they are set again or the list
// is cleared.
struct Device
{
    std::string serial;
    Lib::Capability capability{0, 64, 48, {0, 100}, {0, 100}, {0, 250}};
    Lib::Range gainRange{0, 64};
    bool open = false;
    bool playing = false;
    double exposure = 10000;
    int gain = 0, sharpness = 0, contrast = 0, gamma = 0;
    Lib::FrameCallback frame = nullptr;
    void *frameContext = nullptr;
    Lib::ConnectionCallback connection = nullptr;
    void *connectionContext = nullptr;
    // CameraImageProcess returns this before it touches the output buffer or the head, so a value
    // other than Ok makes every conversion for the device fail.
    int processStatus = Lib::Ok;
    uint32_t ispFormat = Lib::IspMono8;  // what CameraImageProcess makes of a raw frame
    int processBytes = -1;               // >= 0: the processed frame is cut to this many bytes
};

std::mutex mutex;
std::vector<Device> devices;
StubCallLog calls;

// Handles are list positions plus one, which keeps 0 invalid: with two devices, 1 and 2 are in
// range and 3 gives null. A closed device also gives null. The caller must hold the mutex, and
// must not keep the pointer past it, since adding or clearing devices can invalidate it.
Device *Find(Lib::Handle handle)
{
    if (handle <= 0 || size_t(handle) > devices.size() || !devices[size_t(handle) - 1].open)
        return nullptr;
    return &devices[size_t(handle) - 1];
}

}  // namespace

MV_EXPORT int CameraSetSysOption(const char *name, const char *value)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetSysOption %s %s", name, value);
    return Lib::Ok;
}

// On entry count is the room in the list, on return the number of entries filled: with two devices
// and room for one, one entry is written and count becomes 1. Open devices are listed too.
MV_EXPORT int CameraEnumerateDevice(Lib::DeviceInfo *list, int *count)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraEnumerateDevice %d", count ? *count : -1);
    const int room = count ? *count : 0;
    int found = 0;
    for (const Device &device : devices) {
        if (found >= room)
            break;
        std::memset(&list[found], 0, sizeof list[found]);
        // strncpy writes no terminator when the serial fills the whole field, so a reader has to
        // limit the length itself, as CameraInit does with strnlen.
        std::strncpy(list[found].bytes + Lib::SerialOffset, device.serial.c_str(), Lib::SerialBytes);
        ++found;
    }
    *count = found;
    return Lib::Ok;
}

// Looks the device up by the serial in the info block, not by its place in the enumerated list.
// With duplicate serials the first one added is opened. Opening a device that is already open
// succeeds and gives the same handle; when nothing matches, the handle is left unwritten.
MV_EXPORT int CameraInit(Lib::DeviceInfo *info, int parameterMode, int team, Lib::Handle *handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::string serial(info->bytes + Lib::SerialOffset, strnlen(info->bytes + Lib::SerialOffset, Lib::SerialBytes));
    calls.Record("CameraInit %s %d %d", serial.c_str(), parameterMode, team);
    for (size_t i = 0; i < devices.size(); ++i) {
        // An empty serial never matches, so a zeroed info block cannot open a device that was
        // added without a serial.
        if (!serial.empty() && devices[i].serial == serial) {
            devices[i].open = true;
            *handle = Lib::Handle(i + 1);
            return Lib::Ok;
        }
    }
    return -1;
}

// Afterwards Find rejects the handle until CameraInit opens the device again, and frames need a
// new CameraPlay as well. The registered callbacks are kept.
MV_EXPORT int CameraUnInit(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraUnInit");
    Device *device = Find(handle);
    if (!device)
        return -1;
    device->open = false;
    device->playing = false;
    return Lib::Ok;
}

// Not written to the call log, like the other plain value getters, so a test comparing the log
// sees no entry for it.
MV_EXPORT int CameraGetCapability(Lib::Handle handle, Lib::Capability *capability)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device *device = Find(handle);
    if (!device)
        return -1;
    *capability = device->capability;
    return Lib::Ok;
}

MV_EXPORT int CameraGetImageResolution(Lib::Handle handle, Lib::Resolution *resolution)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraGetImageResolution");
    Device *device = Find(handle);
    if (!device)
        return -1;
    *resolution = {0, 0, 0, device->capability.maxWidth, device->capability.maxHeight, device->capability.maxWidth,
                   device->capability.maxHeight};
    return Lib::Ok;
}

// The request is only logged. CameraGetImageResolution and the pushed frames keep using the
// device's full width and height.
MV_EXPORT int CameraSetImageResolution(Lib::Handle handle, Lib::Resolution *r)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetImageResolution %d %d %d %d %d %d %d", r->index, r->hOffset, r->vOffset, r->fovWidth, r->fovHeight,
           r->width, r->height);
    return Find(handle) ? Lib::Ok : -1;
}

// For settings that matter only as log entries: the value is not stored. The entry is made before
// the handle is checked, so a call that returns -1 is logged too. CameraSetTriggerMode with value
// 1 is logged as "CameraSetTriggerMode 1", without the handle.
#define MV_RECORDED_INT(name, format)                            \
    MV_EXPORT int name(Lib::Handle handle, int value)            \
    {                                                            \
        std::lock_guard<std::mutex> lock(mutex);                 \
        calls.Record(#name " " format, value);                         \
        return Find(handle) ? Lib::Ok : -1;                      \
    }
MV_RECORDED_INT(CameraSetMonochrome, "%d")
MV_RECORDED_INT(CameraSetMediaType, "%d")
MV_RECORDED_INT(CameraSetAeState, "%d")
MV_RECORDED_INT(CameraSetFrameSpeed, "%d")
MV_RECORDED_INT(CameraSetTriggerMode, "%d")
MV_RECORDED_INT(CameraSetAeTarget, "%d")
MV_RECORDED_INT(CameraSetAntiFlick, "%d")
MV_RECORDED_INT(CameraLoadParameter, "%d")
MV_RECORDED_INT(CameraSetWbMode, "%d")

MV_EXPORT int CameraSetIspOutFormat(Lib::Handle handle, uint32_t format)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetIspOutFormat 0x%08x", format);
    // The format is kept with the device because CameraImageProcess picks its conversion from it;
    // anything but IspColour24 is handled there as one byte a pixel.
    Device *device = Find(handle);
    if (device)
        device->ispFormat = format;
    return device ? Lib::Ok : -1;
}

MV_EXPORT int CameraSetConnectionStatusCallback(Lib::Handle handle, Lib::ConnectionCallback callback, void *context)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetConnectionStatusCallback");
    Device *device = Find(handle);
    if (!device)
        return -1;
    device->connection = callback;
    device->connectionContext = context;
    return Lib::Ok;
}

MV_EXPORT int CameraSetCallbackFunction(Lib::Handle handle, Lib::FrameCallback callback, void *context)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetCallbackFunction %s", callback ? "set" : "none");
    // Checks only the handle's range instead of using Find, so a callback can be set or removed on
    // a closed device too.
    if (handle <= 0 || size_t(handle) > devices.size())
        return -1;
    devices[size_t(handle) - 1].frame = callback;
    devices[size_t(handle) - 1].frameContext = context;
    return Lib::Ok;
}

MV_EXPORT int CameraCommonCall(Lib::Handle handle, const char *command, char *result, uint32_t resultBytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraCommonCall %s", command);
    // Done before the handle is checked, so the caller finds an empty string in its buffer even
    // when the call returns -1.
    if (result && resultBytes)
        result[0] = 0;
    return Find(handle) ? Lib::Ok : -1;
}

MV_EXPORT int CameraPlay(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraPlay");
    Device *device = Find(handle);
    if (device)
        device->playing = true;
    return device ? Lib::Ok : -1;
}

MV_EXPORT int CameraStop(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraStop");
    Device *device = Find(handle);
    if (device)
        device->playing = false;
    return device ? Lib::Ok : -1;
}

MV_EXPORT int CameraSetExposureTime(Lib::Handle handle, double microseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetExposureTime %g", microseconds);
    Device *device = Find(handle);
    if (device)
        device->exposure = microseconds;
    return device ? Lib::Ok : -1;
}

MV_EXPORT int CameraGetExposureTime(Lib::Handle handle, double *microseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device *device = Find(handle);
    if (!device)
        return -1;
    *microseconds = device->exposure;
    return Lib::Ok;
}

MV_EXPORT int CameraGetAeAnalogGainRange(Lib::Handle handle, int *min, int *max)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device *device = Find(handle);
    if (!device)
        return -1;
    *min = device->gainRange.min;
    *max = device->gainRange.max;
    return Lib::Ok;
}

// Makes a setter and getter pair over one Device field. The setter stores the value without
// checking it against the device's range: a gain of 500 is read back as 500 although the default
// range ends at 64. The getter writes its output only when it succeeds.
#define MV_VALUE(setter, getter, member)                         \
    MV_EXPORT int setter(Lib::Handle handle, int value)          \
    {                                                            \
        std::lock_guard<std::mutex> lock(mutex);                 \
        calls.Record(#setter " %d", value);                            \
        Device *device = Find(handle);                           \
        if (device)                                              \
            device->member = value;                              \
        return device ? Lib::Ok : -1;                            \
    }                                                            \
    MV_EXPORT int getter(Lib::Handle handle, int *value)         \
    {                                                            \
        std::lock_guard<std::mutex> lock(mutex);                 \
        Device *device = Find(handle);                           \
        if (!device)                                             \
            return -1;                                           \
        *value = device->member;                                 \
        return Lib::Ok;                                          \
    }
MV_VALUE(CameraSetAnalogGain, CameraGetAnalogGain, gain)
MV_VALUE(CameraSetSharpness, CameraGetSharpness, sharpness)
MV_VALUE(CameraSetContrast, CameraGetContrast, contrast)
MV_VALUE(CameraSetGamma, CameraGetGamma, gamma)

MV_EXPORT int CameraSetMirror(Lib::Handle handle, int direction, int on)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetMirror %d %d", direction, on);
    return Find(handle) ? Lib::Ok : -1;
}

MV_EXPORT int CameraSetOnceWB(Lib::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetOnceWB");
    return Find(handle) ? Lib::Ok : -1;
}

MV_EXPORT int CameraSetAeExposureRange(Lib::Handle handle, double minMicroseconds, double maxMicroseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Record("CameraSetAeExposureRange %g %g", minMicroseconds, maxMicroseconds);
    return Find(handle) ? Lib::Ok : -1;
}

// The stand-in's image processing, as the library's: a raw frame of one byte a pixel (a colour
// sensor's RG Bayer mosaic) becomes 3-byte pixels (red, green, blue of its 2 x 2 cell) when the output
// format is 24-bit colour, and stays one byte a pixel for mono 8-bit; a raw frame of 3 bytes a pixel
// is taken as it is. The head then describes the processed frame, its bytes included.
MV_EXPORT int CameraImageProcess(Lib::Handle handle, const uint8_t *raw, uint8_t *out, Lib::FrameHead *head)
{
    int status = -1;
    uint32_t format = Lib::IspMono8;
    int cut = -1;
    {
        // The settings are copied out so that the pixel work runs without the mutex. With an
        // unknown or closed handle, status keeps its -1 and the function returns just below.
        std::lock_guard<std::mutex> lock(mutex);
        if (Device *device = Find(handle)) {
            status = device->processStatus;
            format = device->ispFormat;
            cut = device->processBytes;
        }
    }
    if (status != Lib::Ok)
        return status;
    const int width = head->width, height = head->height;
    const size_t pixels = size_t(width) * size_t(height);
    size_t made = 0;
    // This test has to come before the next one, because a frame with 3 bytes a pixel also passes
    // the check for one byte a pixel and would be taken for a mosaic. Both colour branches write 3
    // * width * height bytes, which the output buffer must hold.
    if (format == Lib::IspColour24 && size_t(head->bytes) >= 3 * pixels) {
        made = 3 * pixels;
        std::memcpy(out, raw, made);
    } else if (format == Lib::IspColour24 && size_t(head->bytes) >= pixels) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Clearing the lowest bit gives the cell's top left corner, so all four pixels of
                // a cell get the same colour. In a 4 x 2 frame, pixel (3, 1) has the corner (2, 0)
                // and takes raw[2], raw[3] and raw[7].
                const int cx = x & ~1, cy = y & ~1;
                auto at = [&](int px, int py) {
                    // With an odd width or height the last cell reaches past the edge; the clamp
                    // repeats the last column or row. At width 3, the cell at x = 2 reads column 2
                    // again instead of column 3.
                    return raw[size_t(std::min(py, height - 1)) * size_t(width) + size_t(std::min(px, width - 1))];
                };
                uint8_t *pixel = out + 3 * (size_t(y) * size_t(width) + size_t(x));
                pixel[0] = at(cx, cy);          // red
                pixel[1] = at(cx + 1, cy);      // green
                pixel[2] = at(cx + 1, cy + 1);  // blue
            }
        }
        made = 3 * pixels;
    } else {
        // Mono output, or a raw frame shorter than one byte a pixel: what there is, one byte a pixel.
        made = std::min(size_t(std::max(0, head->bytes)), pixels);
        std::memcpy(out, raw, made);
    }
    // Only lowers the reported count; the output buffer already holds the whole result. With 24
    // bytes made, a cut of 10 reports 10, a cut of 100 still reports 24, and 0 reports an empty
    // frame.
    if (cut >= 0)
        made = std::min(made, size_t(cut));
    head->bytes = int32_t(made);
    head->mediaType = format;
    return Lib::Ok;
}

// --- the tests' controls ---

MV_EXPORT void MvStub_Reset()
{
    // Clearing the list makes all earlier handles invalid until devices are added again, when
    // numbering restarts at 1.
    std::lock_guard<std::mutex> lock(mutex);
    devices.clear();
    calls.Clear();
}

// The device starts closed, and its index for the other controls is its place in the order of
// adding, counted from 0; its handle is that index plus one. The size given here is also the size
// stated for its frames.
MV_EXPORT void MvStub_AddDevice(const char *serial, int monoSensor, int width, int height)
{
    std::lock_guard<std::mutex> lock(mutex);
    Device device;
    device.serial = serial;
    device.capability.monoSensor = monoSensor;
    device.capability.maxWidth = width;
    device.capability.maxHeight = height;
    devices.push_back(device);
}

MV_EXPORT void MvStub_SetRanges(unsigned index, int gainMin, int gainMax, int sharpMin, int sharpMax, int contrastMin,
                                int contrastMax, int gammaMin, int gammaMax)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= devices.size())
        return;
    // Current values are not pulled into the new ranges, so a test can leave a value outside them.
    Device &device = devices[index];
    device.gainRange = {gainMin, gainMax};
    device.capability.sharpness = {sharpMin, sharpMax};
    device.capability.contrast = {contrastMin, contrastMax};
    device.capability.gamma = {gammaMin, gammaMax};
}

// The device's current values, as after its own automatic exposure or a parameter load.
MV_EXPORT void MvStub_SetValues(unsigned index, double exposureUs, int gain, int sharpness, int contrast, int gamma)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= devices.size())
        return;
    // Written straight to the fields, so nothing appears in the call log and the driver sees the
    // change only when it reads the values.
    Device &device = devices[index];
    device.exposure = exposureUs;
    device.gain = gain;
    device.sharpness = sharpness;
    device.contrast = contrast;
    device.gamma = gamma;
}

// The processed frame is cut to `bytes` (-1: not cut), as a library that converts only part of it.
MV_EXPORT void MvStub_SetProcessBytes(unsigned index, int bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index < devices.size())
        devices[index].processBytes = bytes;
}

MV_EXPORT void MvStub_SetProcessStatus(unsigned index, int status)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (index < devices.size())
        devices[index].processStatus = status;
}

// Delivers one raw frame from a library thread when the device is open, playing and has a frame
// callback; returns whether it was delivered.
MV_EXPORT int MvStub_PushFrame(unsigned index, const unsigned char *data, int bytes)
{
    Lib::FrameCallback callback = nullptr;
    void *context = nullptr;
    Lib::FrameHead head{};
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (index >= devices.size())
            return 0;
        Device &device = devices[index];
        if (!device.open || !device.playing || !device.frame)
            return 0;
        callback = device.frame;
        context = device.frameContext;
        // The byte count comes from the caller and is not compared with the size, so short frames
        // can be delivered: 1000 bytes on a 64 x 48 device, which has 3072 pixels, come out of
        // mono processing as 1000 bytes.
        head = {device.capability.maxWidth, device.capability.maxHeight, bytes, 0};
    }
    std::vector<unsigned char> frame(data, data + bytes);
    // Runs after the lock is released: the mutex is not recursive, so a callback calling
    // CameraImageProcess would otherwise block while join waits for it.
    std::thread library([&] { callback(Lib::Handle(index + 1), frame.data(), &head, context); });
    // Waiting here means the callback has finished when the function returns, so a test can check
    // its effects at once, and the locals captured by reference outlive the thread. The caller
    // must not hold a lock that the callback needs.
    library.join();
    return 1;
}

// A connection notice (0 lost, 1 back) from a library thread.
MV_EXPORT int MvStub_Connection(unsigned index, int status)
{
    Lib::ConnectionCallback callback = nullptr;
    void *context = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Needs only a registered callback; whether the device is open or playing is not looked
        // at, and its state is not changed by the notice.
        if (index >= devices.size() || !devices[index].connection)
            return 0;
        callback = devices[index].connection;
        context = devices[index].connectionContext;
    }
    std::thread library([&] { callback(Lib::Handle(index + 1), status, context); });
    library.join();
    return 1;
}

MV_EXPORT const char *MvStub_Calls()
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls.Text();
}

// Keeps the devices, unlike MvStub_Reset, so a test can drop the entries from its setup and check
// only the calls that follow.
MV_EXPORT void MvStub_ClearCalls()
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.Clear();
}

// The MVCAMSDK area-camera driver over the run-time loaded camera library.
#include "devices/cameras/mindcamera.h"

#include <QDebug>

#include <cstring>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/colourframe.h"

namespace {

using Lib = MvCamSdkLibrary;

// One list for the whole program, not one per camera. Enumerate overwrites it, CreateInstance and
// Reconnect read device records from it, so a listing must come before either can find its device.
Lib::DeviceInfo deviceList[Lib::MaxDevices];

// The serial number is the key that ties a CameraInfo to a device record. It stays the same when
// the position of a device in the list changes.
QByteArray SerialOf(const Lib::DeviceInfo &record)
{
    const char *text = record.bytes + Lib::SerialOffset;
    // The length is bounded by the field, so a serial that fills all SerialBytes without a
    // terminating zero is not read past its end.
    return QByteArray(text, int(qstrnlen(text, Lib::SerialBytes)));
}

// The integer step of a range divided into `steps`; 0 when the range is narrower than that.
int Step(const Lib::Range &range, int steps) { return (range.max - range.min) / steps; }

// A device value back on the system's scale; a step of 0 has no place to go but the minimum, 0.
int FromStep(int value, int min, int step) { return step > 0 ? (value - min) / step : 0; }

// The gain on the system's 0..64 scale over the automatic-exposure gain range; 0 when it has no width.
int GainToSystem(int gain, int min, int max)
{
    if (max <= min)
        return 0;
    // The fraction is cut off, here and in SetGain, so a value may come back one lower. With a
    // range of 0..100, a gain of 33 is set as 51 (51.56 cut), and 51 reads back as 32 (32.64 cut).
    return static_cast<int>(double(gain - min) * 64.0 / double(max - min) + 1e-6);
}

}  // namespace

// No device is touched here. library_ may be null when the library is not loaded, which is why the
// methods test it or an open handle before a call; handle_ becomes positive only through a library
// that is there.
MindCamera::MindCamera(const CameraInfo &info)
    : CameraInterface(info), library_(Lib::Get()), serialText_(QString::fromLatin1(info.Key()))
{
}

MindCamera::~MindCamera() { CloseCamera(); }

// Refills the shared list and returns how many of its records are valid. The caller must have
// checked library_ first.
int MindCamera::Enumerate()
{
    // The count goes in as the capacity of the list and comes back as the number of devices found.
    int count = Lib::MaxDevices;
    // Clearing first keeps records of an earlier listing from being matched by serial number after
    // their device has gone.
    std::memset(deviceList, 0, sizeof deviceList);
    library_->CameraEnumerateDevice(deviceList, &count);
    // The callers index the list with this count, so it is held within 0..MaxDevices whatever the
    // library wrote.
    return qBound(0, count, int(Lib::MaxDevices));
}

QList<CameraInfo> MindCamera::EnumerateDevices()
{
    QList<CameraInfo> devices;
    // Asked for again at every listing, so this object goes on with what Get returns now rather
    // than at its construction.
    library_ = Lib::Get();
    if (!library_)
        return devices;
    library_->CameraSetSysOption("IpCheck", "repair");
    const int count = Enumerate();
    for (int i = 0; i < count; ++i) {
        CameraInfo info;
        info.index = i;
        info.interfaceId = InterfaceId;
        info.SetKey(SerialOf(deviceList[i]));
        devices.append(info);
    }
    return devices;
}

// Copies the device record that OpenCamera will need out of the shared list. A serial that is not
// in the list still gives a camera object, but its record_ stays zeroed until Reconnect finds the
// device.
CameraInterface *MindCamera::CreateInstance(CameraInfo info)
{
    auto *camera = new MindCamera(info);
    const QByteArray serial = camera->serialText_.toLatin1();
    for (const Lib::DeviceInfo &record : deviceList) {
        // The loop runs over the whole array, and the unused records in it are zeroed and have an
        // empty serial. Without the second test, a camera with an empty key would match one of
        // those.
        if (SerialOf(record) == serial && !serial.isEmpty()) {
            camera->record_ = record;
            break;
        }
    }
    return camera;
}

void MindCamera::SetFullResolution()
{
    // The current resolution is read first so that fields not set below keep the device's own
    // values. Capability must have been read before, as the size comes from it.
    Lib::Resolution resolution{};
    library_->CameraGetImageResolution(handle_, &resolution);
    resolution.index = Lib::ResolutionCustom;
    resolution.hOffset = 0;
    resolution.vOffset = 0;
    resolution.fovWidth = resolution.width = capability_.maxWidth;
    resolution.fovHeight = resolution.height = capability_.maxHeight;
    library_->CameraSetImageResolution(handle_, &resolution);
}

// Chooses what CameraImageProcess will produce: one byte a pixel, or three for a colour sensor in
// colour mode. StoreFrame relies on the same choice when it checks sizes and unpacks pixels. The
// colour mode reaches the device here, so a change of it takes effect at the next OpenCamera or
// LoadUserSet.
void MindCamera::SetOutputFormat()
{
    if (!colourCapable_) {
        library_->CameraSetIspOutFormat(handle_, Lib::IspMono8);
        library_->CameraSetMonochrome(handle_, 0);
    } else if (frames_.IsColorMode()) {
        library_->CameraSetMediaType(handle_, Lib::MediaColour);
        library_->CameraSetIspOutFormat(handle_, Lib::IspColour24);
    } else {
        library_->CameraSetMediaType(handle_, Lib::MediaMono);
        library_->CameraSetIspOutFormat(handle_, Lib::IspMono8);
    }
}

// Opens the device described by record_ and leaves it idle: frames come only after StartGrabbing.
// The order matters, because the capability decides the resolution, the output format and the
// buffer sizes.
bool MindCamera::OpenCamera()
{
    if (!library_)
        return false;
    // A reopen first gives back the handle still held; with none held this does nothing.
    CloseCamera();
    Lib::Handle handle = 0;
    if (library_->CameraInit(&record_, -1, -1, &handle) != Lib::Ok)
        return false;
    // handle_ is set only after CameraInit succeeded, so after a failed open the other methods
    // still see a closed camera.
    handle_ = handle;
    library_->CameraGetCapability(handle_, &capability_);
    colourCapable_ = capability_.monoSensor == 0;
    SetFullResolution();
    SetOutputFormat();
    library_->CameraSetConnectionStatusCallback(handle_, &MindCamera::OnConnection, this);
    library_->CameraSetCallbackFunction(handle_, &MindCamera::OnFrame, this);
    library_->CameraCommonCall(handle_, "set_online_detect_interval(500)", nullptr, 0);
    // The device starts with manual exposure; SetAutoExposure or LoadUserSet may switch the
    // automatic on later.
    library_->CameraSetAeState(handle_, 0);
    library_->CameraCommonCall(handle_, "set_awdr_enable(false)", nullptr, 0);
    frames_.Allocate(capability_.maxWidth, capability_.maxHeight);
    {
        // StoreFrame writes into this buffer under the same mutex, so resizing it must exclude a
        // frame being processed.
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        // Four bytes a pixel is room enough for the three-byte colour output as well as the grey
        // one: 1920x1080 gives 8294400 bytes, of which colour uses 6220800.
        processing_.assign(size_t(4) * size_t(frames_.PixelCount()), 0);
    }
    refused_.Rearm();
    return true;
}

bool MindCamera::StartGrabbing()
{
    if (!library_ || handle_ <= 0)
        return false;
    library_->CameraPlay(handle_);
    return true;
}

void MindCamera::StopGrabbing()
{
    if (library_ && handle_ > 0)
        library_->CameraStop(handle_);
}

void MindCamera::CloseCamera()
{
    if (!library_ || handle_ <= 0)
        return;
    library_->CameraUnInit(handle_);
    library_->CameraSetCallbackFunction(handle_, nullptr, nullptr);
    // Clearing the handle makes a second close harmless, such as the destructor's after
    // StopAndClose.
    handle_ = 0;
}

void MindCamera::StopAndClose()
{
    StopGrabbing();
    CloseCamera();
}

// Looks the device up again by serial number, because its record may have changed since it was
// lost, then opens and starts it. connected_ stays false unless both steps succeed.
bool MindCamera::Reconnect()
{
    // Cleared before anything else, so a loss reported while reconnecting does not emit
    // sigConnectionLost again.
    connected_.store(false);
    if (!library_)
        return false;
    const QByteArray serial = serialText_.toLatin1();
    const int count = Enumerate();
    for (int i = 0; i < count; ++i) {
        if (SerialOf(deviceList[i]) != serial)
            continue;
        record_ = deviceList[i];
        const bool opened = OpenCamera();
        // Runs after a failed open too; handle_ is then 0 and it returns false.
        const bool started = StartGrabbing();
        connected_.store(opened && started);
        return connected_.load();
    }
    return false;
}

// Switching on returns an empty object. Switching off returns the exposure and gain read from the
// device at that moment, so the caller can carry on manually from them. The exposure is in the
// library's unit, 1000 to the millisecond, unlike the argument of SetExposure.
QJsonObject MindCamera::SetAutoExposure(bool on)
{
    if (handle_ <= 0)
        return QJsonObject();
    if (on) {
        library_->CameraSetAeState(handle_, 1);
        library_->CameraSetAeTarget(handle_, 120);
        library_->CameraSetAeExposureRange(handle_, 0, 100000);
        library_->CameraSetAntiFlick(handle_, 1);
        return QJsonObject();
    }
    library_->CameraSetAeState(handle_, 0);
    double exposure = 0;
    int gain = 0, min = 0, max = 0;
    library_->CameraGetExposureTime(handle_, &exposure);
    library_->CameraGetAnalogGain(handle_, &gain);
    library_->CameraGetAeAnalogGainRange(handle_, &min, &max);
    // The caller stores the gain in the record, so it comes on the record's 0..64 scale.
    return QJsonObject{{QStringLiteral("ExposureTime"), exposure}, {QStringLiteral("Gain"), GainToSystem(gain, min, max)}};
}

void MindCamera::SetExposure(int milliseconds)
{
    if (handle_ > 0)
        library_->CameraSetExposureTime(handle_, milliseconds * 1000.0);
}

// Maps 0..64 linearly onto the device's gain range, the reverse of GainToSystem. With a range of
// 16..272, a gain of 32 sets 16 + 256 * 32 / 64 = 144.
void MindCamera::SetGain(int gain)
{
    if (handle_ <= 0)
        return;
    int min = 0, max = 0;
    library_->CameraGetAeAnalogGainRange(handle_, &min, &max);
    library_->CameraSetAnalogGain(handle_, static_cast<int>(min + double(max - min) * gain / 64.0));
}

// The setting counts whole steps above the device's minimum. A range of 0..250 has a step of 2, so
// 30 sets 60; a range narrower than 100 has a step of 0 and stays at its minimum. Contrast and
// gamma work the same way with 200 and 250 steps, and LoadUserSet must divide by the same numbers.
void MindCamera::SetSharpness(int sharpness)
{
    if (handle_ > 0)
        library_->CameraSetSharpness(handle_, capability_.sharpness.min + Step(capability_.sharpness, 100) * sharpness);
}

void MindCamera::SetContrast(int contrast)
{
    if (handle_ > 0)
        library_->CameraSetContrast(handle_, capability_.contrast.min + Step(capability_.contrast, 200) * contrast);
}

void MindCamera::SetGamma(int gamma)
{
    if (handle_ > 0)
        library_->CameraSetGamma(handle_, capability_.gamma.min + Step(capability_.gamma, 250) * gamma);
}

void MindCamera::SetMirror(bool horizontal, bool vertical)
{
    if (handle_ <= 0)
        return;
    library_->CameraSetMirror(handle_, 0, horizontal);
    library_->CameraSetMirror(handle_, 1, vertical);
}

void MindCamera::WhiteBalanceOnce()
{
    if (handle_ > 0)
        library_->CameraSetOnceWB(handle_);
}

void MindCamera::SetAutoWDR(bool on)
{
    if (handle_ > 0)
        library_->CameraCommonCall(handle_, on ? "set_awdr_enable(true)" : "set_awdr_enable(false)", nullptr, 0);
}

// In colour mode the index is shifted by one: index 0 asks for speed 1, in grey mode for speed 0.
// The mode is read at the call, so a later change of mode does not shift the speed already set.
void MindCamera::SetFrameRate(int index)
{
    if (handle_ > 0)
        library_->CameraSetFrameSpeed(handle_, frames_.IsColorMode() ? index + 1 : index);
}

void MindCamera::SetTriggerMode(bool on)
{
    if (handle_ > 0)
        library_->CameraSetTriggerMode(handle_, on ? Lib::TriggerHardware : Lib::TriggerContinuous);
}

// Returns the device to its default parameters and writes the resulting values into the record on
// the system's scales. A null record, or a camera outside 0..7, still resets the device but stores
// nothing. Grabbing is started at the end even if it was stopped before.
void MindCamera::LoadUserSet(SysParam *record, int camera)
{
    StopGrabbing();
    if (handle_ <= 0)
        return;
    library_->CameraLoadParameter(handle_, Lib::DefaultTeam);
    // The loaded parameters may bring their own resolution and format, while the frame buffers
    // keep the size given at the open, so both are set again.
    SetFullResolution();
    if (colourCapable_)
        library_->CameraSetWbMode(handle_, 0);
    SetOutputFormat();
    if (record)
        library_->CameraSetAeState(handle_, record->slot[Slot::AutoExposure] != 0);
    library_->CameraSetMirror(handle_, 0, 0);
    library_->CameraSetMirror(handle_, 1, 0);
    library_->CameraSetFrameSpeed(handle_, 0);
    if (record && camera >= 0 && camera < 8) {
        double exposure = 0;
        int gain = 0, gainMin = 0, gainMax = 0, sharpness = 0, contrast = 0, gamma = 0;
        library_->CameraGetExposureTime(handle_, &exposure);
        library_->CameraGetAnalogGain(handle_, &gain);
        library_->CameraGetAeAnalogGainRange(handle_, &gainMin, &gainMax);
        library_->CameraGetSharpness(handle_, &sharpness);
        library_->CameraGetContrast(handle_, &contrast);
        library_->CameraGetGamma(handle_, &gamma);
        // From the library's unit to whole milliseconds, the fraction cut off: 12500 is stored as
        // 12.
        record->slot[Slot::Exposure0 + camera] = static_cast<int>(exposure / 1000);
        record->slot[Slot::Gain0 + camera] = GainToSystem(gain, gainMin, gainMax);
        // Undoes SetSharpness: with a range of 0..250, a device value of 60 is stored as 60 / 2 =
        // 30.
        record->slot[Slot::Sharpness0 + camera] =
            FromStep(sharpness, capability_.sharpness.min, Step(capability_.sharpness, 100));
        record->slot[Slot::Contrast0 + camera] =
            FromStep(contrast, capability_.contrast.min, Step(capability_.contrast, 200));
        record->slot[Slot::Gamma0 + camera] = FromStep(gamma, capability_.gamma.min, Step(capability_.gamma, 250));
        // Replaces the speed 0 set above with the one in the record; the frame rate goes from
        // record to device, not back.
        SetFrameRate(record->slot[Slot::FrameRateIndex]);
    }
    StartGrabbing();
}

void MindCamera::GetImageSize(int *width, int *height)
{
    if (width)
        *width = frames_.Width();
    if (height)
        *height = frames_.Height();
}

int MindCamera::GetCameraKind() { return CAMERA_VISIBLE; }

// The library calls a plain function, so the object comes back through the context pointer
// registered in OpenCamera.
void MindCamera::OnFrame(Lib::Handle, uint8_t *raw, Lib::FrameHead *head, void *context)
{
    if (context && raw && head)
        static_cast<MindCamera *>(context)->StoreFrame(raw, head);
}

void MindCamera::OnConnection(Lib::Handle, int status, void *context)
{
    if (!context || (status != Lib::StatusLost && status != Lib::StatusBack))
        return;
    auto *camera = static_cast<MindCamera *>(context);
    // The exchange runs for both statuses and yields the previous state, so the signal goes out
    // once per change from connected to lost. Repeated loss reports stay silent, and a return only
    // sets the flag.
    if (camera->connected_.exchange(status == Lib::StatusBack) && status == Lib::StatusLost)
        emit camera->sigConnectionLost();
}

// Checks the raw frame, lets the library process it and converts the result into the frame store.
// Each refusal sets a reason, which decides below whether it is counted and logged.
void MindCamera::StoreFrame(const uint8_t *raw, Lib::FrameHead *head)
{
    const int pixels = frames_.PixelCount();
    const bool colour = frames_.IsColorMode();
    const bool colourPixels = colour && colourCapable_;  // the library then outputs 3-byte pixels
    const char *reason = nullptr;
    const int rawBytes = head->bytes;
    // A raw frame holds one byte a pixel at least (a colour sensor's Bayer mosaic); the size that
    // counts is the processed frame's, known only once the library has made it.
    if (qint64(head->width) * head->height != pixels)
        reason = "has another size than the frame";
    else if (rawBytes < pixels)
        reason = "is shorter than the frame";
    // Processing happens under the frame mutex, so a reopen never frees the buffer it writes into.
    Lib::FrameHead processed = *head;
    // A frame already refused skips the processing. `processed` then still holds the raw head, so
    // the warning shows the raw size for both byte counts.
    const bool stored = !reason && frames_.WriteFrame([&](uchar *buffer, int bytes) {
        if (library_->CameraImageProcess(handle_, raw, processing_.data(), &processed) != Lib::Ok) {
            reason = "is not processed by the library";
            return false;
        }
        // Checked before the conversion reads the buffer. It also refuses grey output while three
        // bytes a pixel are expected: 1920x1080 in colour needs 6220800 bytes.
        if (processed.bytes < (colourPixels ? 3 : 1) * pixels) {
            reason = "is shorter than the frame once processed";
            return false;
        }
        if (colourPixels) {
            ColourFrame::Reverse24To32(buffer, processing_.data(), pixels);
        } else if (colour) {
            // A monochrome sensor gives grey bytes: the colour frame shows them grey.
            for (int i = 0; i < pixels; ++i) {
                buffer[4 * i] = buffer[4 * i + 1] = buffer[4 * i + 2] = processing_[size_t(i)];
                buffer[4 * i + 3] = 0;
            }
        } else {
            std::memcpy(buffer, processing_.data(), size_t(qMin(pixels, bytes)));
        }
        return true;
    });
    // A frame neither stored nor given a reason was left aside by the frame store itself, so it is
    // neither counted nor logged.
    if (!refused_.Delivered(stored, reason != nullptr))
        return;
    qWarning("MVCAMSDK camera %s: a frame of %dx%d, %d bytes raw, %d processed, %s; it is not stored (and no "
             "more such warnings until a frame is stored)",
             qPrintable(serialText_), head->width, head->height, rawBytes, processed.bytes, reason);
}

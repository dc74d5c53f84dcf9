// The GigE Vision / USB3 Vision area-camera driver over the GenICam layer.
#include "devices/cameras/hikcamera.h"

#include <QDebug>

#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/appsettings.h"
#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/colourframe.h"

namespace {

// Index 0 is the full rate and index 5 an eighth of it; SetFrameRate limits its index to these
// six.
constexpr float FrameRateFractions[6] = {1.0f, 0.66f, 0.5f, 0.33f, 0.25f, 0.125f};
constexpr int SerialSelectMinChars = 8;  // longer serial texts pick their device at creation

// Filled by EnumerateDevices and read when cameras are created and opened. Reconnect threads
// search into a list of their own and leave this one alone, as it has no lock.
QList<GenICamDevice::Info> &Table()
{
    static QList<GenICamDevice::Info> table;
    return table;
}

// A device value on the system's 0..divisor scale. A degenerate range has no steps: it reads as 0.
// The division is done last, and a float register's last-bit error is absorbed before truncation, so
// a value set and read back keeps its step.
int ToSystemScale(double value, double min, double max, int divisor)
{
    if (!(max > min))
        return 0;
    // Example: a gain of 4 in a range of 0 to 16 on the 64 scale gives 4 * 64 / 16 = 16. A result
    // of 31.9999998 would be cut to 31; the added 1e-6 lifts it over 32 first.
    const double steps = (value - min) * divisor / (max - min);
    return static_cast<int>(steps + (steps >= 0 ? 1e-6 : -1e-6));
}

// A reopen waits this long at most for the lost connection's background goodbye.
constexpr int ReleaseWaitMs = 10000;

// Devices the maker test passed over, each said once (discovery also runs in reconnect threads).
RepeatLimiter skippedDevices;

void NoteSkipped(const GenICamDevice::Info &device, const QString &why)
{
    // Serial and address together form the key, so a device that turns up at another address is
    // said again.
    if (!skippedDevices.First(QStringLiteral("skipped"), QString::fromLatin1(device.serial + '@' + device.address)))
        return;
    qInfo().noquote() << QStringLiteral("camera discovery: device %1%2 skipped: %3")
                             .arg(QString::fromLatin1(device.serial))
                             .arg(device.address.isEmpty() ? QString() : QStringLiteral(" at ") + QString::fromLatin1(device.address))
                             .arg(why);
}

QString MakerNotServed(const GenICamDevice::Info &device)
{
    return QStringLiteral("maker \"%1\" is not served (the name holds neither \"Hik\" nor \"GEV\")")
        .arg(QString::fromLatin1(device.manufacturer));
}

}  // namespace

// What a reconnect thread hands back: the device found, its open handle and the values read during
// set-up. The handle stays null when the device was not found or did not open.
struct HikCamera::ReconnectAttempt
{
    GenICamDevice::Info info;
    std::unique_ptr<GenICamDevice> handle;
    DeviceSetup setup;
};

namespace {

void ApplyProbeAddresses()
{
    // A setting with commas may come back as a list and one without as a single string; joining
    // and splitting again treats both alike. Empty parts are dropped, so "a,,b" gives two
    // addresses.
    const QString addresses = AppSettings::Value(QString::fromLatin1(HikCamera::AddressesKey), QString())
                                  .toStringList()
                                  .join(QLatin1Char(','));
    GenICamDevice::SetProbeAddresses(addresses.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

}  // namespace

HikCamera::HikCamera(const CameraInfo &info)
    : CameraInterface(info), serialText_(QString::fromLatin1(info.Key()))
{
}

HikCamera::~HikCamera()
{
    // The thread uses members of this object, so it has to end before they are destroyed. A result
    // still queued is discarded by Qt together with the object.
    if (reconnectThread_.joinable())
        reconnectThread_.join();
    CloseCamera();
}

bool HikCamera::ServesMaker(const QByteArray &manufacturer)
{
    // The comparison is case-sensitive and finds the text anywhere in the name; an empty name is
    // not served.
    return manufacturer.contains("Hik") || manufacturer.contains("GEV");
}

const QList<GenICamDevice::Info> &HikCamera::DeviceTable() { return Table(); }

QList<CameraInfo> HikCamera::EnumerateDevices()
{
    // The probe addresses must be set before the search that uses them.
    ApplyProbeAddresses();
    Table().clear();
    QList<CameraInfo> devices;
    const QList<GenICamDevice::Info> found =
        GenICamDevice::Enumerate(GenICamDevice::LayerGige | GenICamDevice::LayerUsb);
    for (const GenICamDevice::Info &device : found) {
        if (!ServesMaker(device.manufacturer)) {
            NoteSkipped(device, MakerNotServed(device));
            continue;
        }
        if (Table().size() >= MaxTableDevices) {
            NoteSkipped(device, QStringLiteral("the device table holds %1 devices already").arg(MaxTableDevices));
            continue;
        }
        CameraInfo info;
        // Taken before the device is appended, so the index is the device's place in the table.
        // Skipped devices take no index and leave no gap.
        info.index = Table().size();
        info.interfaceId = InterfaceId;
        info.SetKey(device.serial.left(SerialChars));
        Table().append(device);
        devices.append(info);
    }
    return devices;
}

// A serial of nine characters or more binds the camera to its device here. With a shorter text
// chosen_ stays empty, and OpenCamera takes the first device that opens.
CameraInterface *HikCamera::CreateInstance(CameraInfo info)
{
    auto *camera = new HikCamera(info);
    if (camera->serialText_.size() > SerialSelectMinChars) {
        const QByteArray serial = camera->serialText_.toLatin1();
        for (const GenICamDevice::Info &device : Table())
            if (device.serial == serial)
                camera->chosen_.reset(new GenICamDevice::Info(device));  // the last one wins
    }
    return camera;
}

std::unique_ptr<GenICamDevice> HikCamera::OpenDevice(const GenICamDevice::Info &info, std::atomic<quint32> *lastCode)
{
    std::unique_ptr<GenICamDevice> handle = GenICamDevice::Create(info);
    if (!handle)
        return nullptr;
    const quint32 code = handle->Open(1);
    // Stores this attempt's code and fetches the one before in a single step. A success stores Ok,
    // so the same failure is said again after a good connection. Without lastCode every failure is
    // said.
    const quint32 previous = lastCode ? lastCode->exchange(code) : GenICamDevice::Ok;
    if (code != GenICamDevice::Ok) {
        // A reconnect tries every second: the same failure is said once, its change again.
        if (code != previous)
            qInfo().noquote() << QStringLiteral("camera open error : %1").arg(GenICamDevice::DescribeError(code));
        return nullptr;
    }
    return handle;
}

// Works on the handle it is given and not on handle_, so a reconnect thread can prepare a new
// connection before it is installed.
void HikCamera::SetUpDevice(GenICamDevice &handle, DeviceSetup *setup, const QString &serial,
                            RepeatLimiter &warnings)
{
    handle.GetString("DeviceModelName", &setup->model);
    handle.GetInt("Width", &setup->width);
    handle.GetInt("Height", &setup->height);
    GenICamFeatureWriter writer(handle, serial, warnings);
    // The set is selected before it is loaded, and the single features follow the load because
    // loading overwrites them.
    writer.Enum("UserSetSelector", 0);
    writer.Command("UserSetLoad");
    writer.Bool("SharpnessEnable", true);
    writer.Bool("GammaEnable", true);
    writer.Int("GevHeartbeatTimeout", 1000);
}

// A writer is made for each use and must not outlast handle_. The memory of warnings lies in
// featureWarnings_, so it survives both the writer and a reconnect.
GenICamFeatureWriter HikCamera::Writer() { return GenICamFeatureWriter(*handle_, serialText_, featureWarnings_); }

// Makes an opened and prepared device the current one. Grabbing must not have started yet: the
// callbacks and buffers set up here are what the first frame needs.
void HikCamera::Install(std::unique_ptr<GenICamDevice> handle, const DeviceSetup &setup)
{
    handle_ = std::move(handle);
    handle_->RegisterFrameCallback([this](const GenICamDevice::Frame &frame) { OnFrame(frame); });
    handle_->RegisterExceptionCallback([this](unsigned message) { OnException(message); });
    // A model name ending in M counts as monochrome; any other name, also an empty one, counts as
    // colour.
    colourCapable_ = !setup.model.endsWith('M');
    frames_.Allocate(static_cast<int>(setup.width), static_cast<int>(setup.height));
    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        // Resized under the frame mutex because OnFrame converts into this buffer, and after
        // Allocate because its size follows the new frame size.
        conversion_.assign(static_cast<size_t>(frames_.FrameBytes()), 0);
    }
    refused_.Rearm();
}

// Opens the chosen device, or else tries the table in order and keeps the first that opens. That
// device is remembered with its serial, so later opens and reconnects go to the same camera.
bool HikCamera::OpenCamera()
{
    CloseCamera();
    std::unique_ptr<GenICamDevice> handle;
    if (chosen_) {
        handle = OpenDevice(*chosen_);
    } else {
        for (const GenICamDevice::Info &device : Table()) {
            handle = OpenDevice(device);
            if (handle) {
                chosen_.reset(new GenICamDevice::Info(device));
                serialText_ = QString::fromLatin1(device.serial);
                break;
            }
        }
    }
    if (!handle)
        return false;
    DeviceSetup setup;
    // The present frame size is the starting value before the device is asked for its own.
    setup.width = frames_.Width();
    setup.height = frames_.Height();
    // Set-up comes before Install, which needs the model and the image size read here.
    SetUpDevice(*handle, &setup, serialText_, featureWarnings_);
    Install(std::move(handle), setup);
    return true;
}

void HikCamera::CloseCamera()
{
    if (!handle_)
        return;
    // Close joins the library threads (a lost device is let go in the background): no callback
    // touches the buffers after this.
    handle_->Close();
    handle_.reset();
}

bool HikCamera::StartGrabbing() { return handle_ && handle_->StartGrabbing() == GenICamDevice::Ok; }

void HikCamera::StopGrabbing()
{
    if (handle_)
        handle_->StopGrabbing();
}

void HikCamera::StopAndClose()
{
    if (!handle_)
        return;
    // A lost camera is let go without a word: every word to it would wait out the library's retries,
    // and the screen and the machine cycle wait with the caller.
    if (!connected_.load() || handle_->IsLost()) {
        handle_->Release();
        handle_.reset();
        return;
    }
    StopGrabbing();
    CloseCamera();
}

// Meant to be called repeatedly. A call without a waiting result starts an attempt in the
// background, unless one is running, and returns false; a later call installs the opened device
// and returns whether grabbing started.
bool HikCamera::Reconnect()
{
    connected_.store(false);
    if (handle_ && handle_->IsLost()) {
        handle_->Release();
        handle_.reset();
    }
    if (reconnected_) {
        // Moving the result out empties reconnected_, so a connection is installed once. If
        // grabbing fails, the next call begins a new attempt.
        std::shared_ptr<ReconnectAttempt> attempt = std::move(reconnected_);
        // An old handle that was not reported lost is still open here and has to be closed before
        // the new one replaces it.
        CloseCamera();
        chosen_.reset(new GenICamDevice::Info(attempt->info));
        Install(std::move(attempt->handle), attempt->setup);
        const bool started = StartGrabbing();
        connected_.store(started);
        return started;
    }
    if (!reconnecting_.load())
        StartReconnectAttempt();
    return false;
}

void HikCamera::StartReconnectAttempt()
{
    if (reconnectThread_.joinable())
        reconnectThread_.join();  // the previous attempt has handed its result back already
    // The settings are read here, in the caller's thread, before the new thread searches.
    ApplyProbeAddresses();
    // Set before the thread starts, so a further Reconnect in the meantime does not start a second
    // one.
    reconnecting_.store(true);
    // The thread works with its own copy, so it does not read serialText_ while another thread may
    // use or change it.
    const QByteArray serial = serialText_.toLatin1();
    reconnectThread_ = std::thread([this, serial] {
        // Shared because the queued call below has to keep the attempt alive after the thread
        // ends, and the unique_ptr inside it cannot be copied.
        auto attempt = std::make_shared<ReconnectAttempt>();
        if (!GenICamDevice::WaitForReleases(ReleaseWaitMs))
            qWarning("camera %s: the lost connection is still being closed; reconnecting all the same",
                     serial.constData());
        const QList<GenICamDevice::Info> found =
            GenICamDevice::Enumerate(GenICamDevice::LayerGige | GenICamDevice::LayerUsb);
        for (const GenICamDevice::Info &device : found) {
            if (!ServesMaker(device.manufacturer)) {
                NoteSkipped(device, MakerNotServed(device));
                continue;
            }
            if (device.serial != serial)
                continue;
            attempt->info = device;
            attempt->handle = OpenDevice(device, &reconnectError_);
            if (attempt->handle)
                SetUpDevice(*attempt->handle, &attempt->setup, QString::fromLatin1(serial), featureWarnings_);
            // The search ends at the first device with this serial, whether or not it opened; a
            // failed open is left to the next attempt.
            break;
        }
        // Handed back queued: the GUI thread takes it at its next reconnect.
        QMetaObject::invokeMethod(
            this,
            [this, attempt] {
                if (attempt->handle)
                    reconnected_ = attempt;
                // Cleared after a failure too, otherwise Reconnect would wait for this attempt
                // forever.
                reconnecting_.store(false);
            },
            Qt::QueuedConnection);
    });
}

void HikCamera::SetExposure(int milliseconds)
{
    // The feature counts in microseconds: 10 ms is written as 10000.
    if (handle_)
        Writer().Float("ExposureTime", milliseconds * 1000.0);
}

void HikCamera::SetGain(int gain)
{
    if (!handle_)
        return;
    GenICamFeatureWriter writer = Writer();
    double min = 0, max = 0;
    const bool ranged = writer.FloatBounds("Gain", QStringLiteral("step %1 of 64").arg(gain), &min, &max);
    // Automatic gain goes off before the value is written, since a camera regulating its own gain
    // would not keep it. This is done even when the range could not be read.
    writer.Enum("GainAuto", 0);
    if (ranged)
        writer.Float("Gain", min + (max - min) * gain / 64.0);
}

void HikCamera::SetSharpness(int sharpness)
{
    if (!handle_)
        return;
    GenICamFeatureWriter writer = Writer();
    qint64 min = 0, max = 0;
    if (writer.IntBounds("Sharpness", QStringLiteral("step %1 of 100").arg(sharpness), &min, &max))
        writer.Int("Sharpness", static_cast<qint64>(min + double(max - min) / 100.0 * sharpness));
}

void HikCamera::SetGamma(int gamma)
{
    if (!handle_)
        return;
    GenICamFeatureWriter writer = Writer();
    double min = 0, max = 0;
    if (writer.FloatBounds("Gamma", QStringLiteral("step %1 of 250").arg(gamma), &min, &max))
        writer.Float("Gamma", min + (max - min) / 250.0 * gamma);
}

void HikCamera::SetFrameRate(int index)
{
    if (!handle_)
        return;
    // The index addresses an array of six, so 9 is taken as 5 and -1 as 0.
    index = qBound(0, index, 5);
    GenICamFeatureWriter writer = Writer();
    double min = 0, max = 0;
    if (writer.FloatBounds("AcquisitionFrameRate",
                           QStringLiteral("%1 of the maximum").arg(GenICamFeatureWriter::Number(FrameRateFractions[index])),
                           &min, &max))
        writer.Float("AcquisitionFrameRate", FrameRateFractions[index] * max);
}

void HikCamera::SetTriggerMode(bool on)
{
    if (!handle_)
        return;
    GenICamFeatureWriter writer = Writer();
    if (on) {
        writer.Enum("TriggerMode", 1);
        writer.Enum("TriggerSource", 0);  // line 0
    } else {
        writer.Enum("TriggerMode", 0);
    }
}

// Resets the camera to its stored set, gives it the pixel format for the current colour mode and
// restarts grabbing. The settings it then holds go into the record on the system's scales.
void HikCamera::LoadUserSet(SysParam *record, int camera)
{
    // Cameras lock the pixel format while they acquire, so grabbing has to stop before it is
    // written.
    StopGrabbing();
    if (handle_) {
        GenICamFeatureWriter writer = Writer();
        writer.Enum("UserSetSelector", 0);
        writer.Command("UserSetLoad");
        const bool colour = colourCapable_ && frames_.IsColorMode();
        const quint32 format = colour ? GenICamDevice::PixelBayerRG8 : GenICamDevice::PixelMono8;
        // Written after the load, which would otherwise replace it with the format of the stored
        // set.
        writer.Enum("PixelFormat", format,
                    QStringLiteral("%1 (0x%2)").arg(GenICamDevice::PixelFormatName(format)).arg(format, 8, 16, QLatin1Char('0')));
    }
    StartGrabbing();
    // Each group of slots is addressed by camera number 0 to 7; any other number would write into
    // a neighbouring setting.
    if (!handle_ || !record || camera < 0 || camera >= 8)
        return;
    // All values start at 0. Where a minimum and maximum both stay 0, ToSystemScale sees an empty
    // range and returns 0 instead of dividing by it.
    double exposure = 0, gain = 0, gainMin = 0, gainMax = 0, gamma = 0, gammaMin = 0, gammaMax = 0;
    qint64 sharpness = 0, sharpMin = 0, sharpMax = 0;
    handle_->GetFloat("ExposureTime", &exposure);
    handle_->GetFloat("Gain", &gain, &gainMin, &gainMax);
    handle_->GetInt("Sharpness", &sharpness, &sharpMin, &sharpMax);
    handle_->GetFloat("Gamma", &gamma, &gammaMin, &gammaMax);
    // Microseconds back to whole milliseconds, with the fraction cut: 12500 becomes 12.
    record->slot[Slot::Exposure0 + camera] = static_cast<int>(exposure / 1000.0);
    record->slot[Slot::Gain0 + camera] = ToSystemScale(gain, gainMin, gainMax, 64);
    record->slot[Slot::Sharpness0 + camera] = ToSystemScale(double(sharpness), double(sharpMin), double(sharpMax), 100);
    record->slot[Slot::Gamma0 + camera] = ToSystemScale(gamma, gammaMin, gammaMax, 250);
}

void HikCamera::GetImageSize(int *width, int *height)
{
    if (width)
        *width = frames_.Width();
    if (height)
        *height = frames_.Height();
}

int HikCamera::GetCameraKind() { return CAMERA_VISIBLE; }

// Checks a frame from the library, stores it as grey or converted to colour, and passes a misfit
// to RejectFrame. The checks run in order and the first reason found is the one reported.
void HikCamera::OnFrame(const GenICamDevice::Frame &frame)
{
    if (frame.status != GenICamDevice::FrameComplete) {
        RejectFrame(nullptr, frame);
        return;
    }
    if (!frame.data || frame.length <= 0)
        return;
    const int pixels = frames_.PixelCount();
    if (qMin(pixels, frame.length) <= 0)
        return;
    const char *reason = nullptr;
    // The formats asked for in LoadUserSet, Mono8 and BayerRG8, both carry one byte a pixel, so a
    // whole frame has at least as many bytes as pixels.
    if (frame.length < pixels)
        reason = "is shorter than the frame";
    const bool convert = frames_.IsColorMode() && colourCapable_;
    // Grey frames are copied as they come, so only formats of one byte a pixel can be.
    if (!reason && !convert && ((frame.pixelType >> 16) & 0xff) != 8)
        reason = "has a pixel format that is not stored as grey";
    // The shape, not only the byte count: a 2W x H/2 frame would be stored as a scrambled W x H one.
    if (!reason && (frame.width != frames_.Width() || frame.height != frames_.Height()))
        reason = "has another size than the frame";
    const bool stored = !reason && frames_.WriteFrame([&](uchar *buffer, int bytes) {
        if (!convert) {
            // A mono model in colour mode fills the first quarter; the rest keeps its content.
            std::memcpy(buffer, frame.data, static_cast<size_t>(qMin(pixels, bytes)));
            return true;
        }
        // Converted into the side buffer first because the result has three bytes a pixel while
        // the frame stores four; Reverse24To32 then widens it.
        const quint32 code = GenICamDevice::ConvertPixelType(frame, GenICamDevice::PixelRgb8, conversion_.data(),
                                                             static_cast<int>(conversion_.size()));
        if (code != GenICamDevice::Ok) {
            // Set inside the callback and read after WriteFrame returns, so a failed conversion is
            // reported like the failed checks above.
            reason = code == GenICamDevice::ErrorPixelFormat ? "has a pixel format that is not converted"
                                                             : "is shorter than its size";
            return false;
        }
        ColourFrame::Reverse24To32(buffer, conversion_.data(), pixels);
        return true;
    });
    if (stored) {
        // A stored frame ends the run of refused ones, so the next refusal is logged again.
        refused_.Rearm();
        return;
    }
    // Without a reason the frame was fine but WriteFrame did not store it; that is not reported as
    // a fault of the camera.
    if (reason)
        RejectFrame(reason, frame);
}

// Notes every refused frame for display but logs just those that refused_ lets through. `reason`
// may be null only for a frame with an error status, whose text then takes its place.
void HikCamera::RejectFrame(const char *reason, const GenICamDevice::Frame &frame)
{
    const bool say = refused_.Refuse();
    const QString format = GenICamDevice::PixelFormatName(frame.pixelType);
    // What the title and the verdict's warning say: the latest refused frame, each time.
    QString tag;
    QString note;
    if (frame.status != GenICamDevice::FrameComplete) {
        const QString status = GenICamDevice::FrameStatusText(frame.status);
        // The part of the status text before the first colon serves as the short tag; the note
        // carries the whole text.
        tag = status.section(QLatin1Char(':'), 0, 0);
        note = QStringLiteral("frames completed with the error status \"%1\"").arg(status);
    } else {
        tag = format;
        note = QStringLiteral("%1 frames of %2x%3, %4 bytes, which %5")
                   .arg(format)
                   .arg(frame.width)
                   .arg(frame.height)
                   .arg(frame.length)
                   .arg(QString::fromLatin1(reason));
    }
    frames_.NoteRefused(tag, note);
    if (!say)
        return;
    if (frame.status != GenICamDevice::FrameComplete) {
        // A frame now and then that misses packets between good ones would start a run each time: such
        // warnings are held back to one a minute.
        const QString line = QStringLiteral("camera %1: a frame was completed by the library with the error "
                                            "status \"%2\"; it is not stored")
                                 .arg(serialText_, GenICamDevice::FrameStatusText(frame.status));
        // The steady clock keeps the spacing of the warnings right when the system time is
        // changed.
        const qint64 nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
        const RepeatLimiter::Decision decision = statusWarnings_.Pass(line, nowMs);
        if (decision.write)
            qWarning().noquote() << line + decision.HeldBack(QStringLiteral("such frames"));
        return;
    }
    qWarning("camera %s: a frame of %dx%d in %s (pixel type 0x%08x), %d bytes %s; it is not stored (and no "
             "more such warnings until a frame is stored)",
             qPrintable(serialText_), frame.width, frame.height, qPrintable(format), frame.pixelType, frame.length,
             reason);
}

// Announces the loss and leaves the handle alone: closing joins the library threads, so a close
// from within this callback would wait for itself. Reconnect or StopAndClose lets the lost device
// go later.
void HikCamera::OnException(unsigned message)
{
    if (message != GenICamDevice::MessageDeviceLost)
        return;
    // Reads and clears the flag in one step, so of two loss messages just the first gets past this
    // line.
    if (!connected_.exchange(false))
        return;  // said once a loss
    qInfo().noquote() << QStringLiteral("camera %1 disconnect").arg(serialText_);
    emit sigConnectionLost();
}

// The GigE Vision / USB3 Vision area-camera driver over the GenICam layer.
#include "devices/cameras/hikcamera.h"

#include <QDebug>

#include <cstring>

#include "core/params/appsettings.h"
#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/colourframe.h"

namespace {

constexpr float FrameRateFractions[6] = {1.0f, 0.66f, 0.5f, 0.33f, 0.25f, 0.125f};
constexpr int SerialSelectMinChars = 8;  // longer serial texts pick their device at creation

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
    const double steps = (value - min) * divisor / (max - min);
    return static_cast<int>(steps + (steps >= 0 ? 1e-6 : -1e-6));
}

void ApplyProbeAddresses()
{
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

HikCamera::~HikCamera() { CloseCamera(); }

bool HikCamera::ServesMaker(const QByteArray &manufacturer)
{
    return manufacturer.contains("Hik") || manufacturer.contains("GEV");
}

const QList<GenICamDevice::Info> &HikCamera::DeviceTable() { return Table(); }

QList<CameraInfo> HikCamera::EnumerateDevices()
{
    ApplyProbeAddresses();
    Table().clear();
    QList<CameraInfo> devices;
    const QList<GenICamDevice::Info> found =
        GenICamDevice::Enumerate(GenICamDevice::LayerGige | GenICamDevice::LayerUsb);
    for (const GenICamDevice::Info &device : found) {
        if (!ServesMaker(device.manufacturer) || Table().size() >= MaxTableDevices)
            continue;
        CameraInfo info;
        info.index = Table().size();
        info.interfaceId = InterfaceId;
        info.SetKey(device.serial.left(SerialChars));
        Table().append(device);
        devices.append(info);
    }
    return devices;
}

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

bool HikCamera::OpenHandle(const GenICamDevice::Info &info)
{
    handle_ = GenICamDevice::Create(info);
    if (!handle_)
        return false;
    const quint32 code = handle_->Open(1);
    if (code != GenICamDevice::Ok) {
        qInfo().noquote() << QStringLiteral("camera open error : %1").arg(code, 8, 16, QLatin1Char('0'));
        handle_.reset();
        return false;
    }
    return true;
}

bool HikCamera::OpenCamera()
{
    CloseCamera();
    if (chosen_) {
        if (!OpenHandle(*chosen_))
            return false;
    } else {
        bool opened = false;
        for (const GenICamDevice::Info &device : Table()) {
            if (OpenHandle(device)) {
                chosen_.reset(new GenICamDevice::Info(device));
                serialText_ = QString::fromLatin1(device.serial);
                opened = true;
                break;
            }
        }
        if (!opened)
            return false;
    }
    handle_->RegisterFrameCallback([this](const GenICamDevice::Frame &frame) { OnFrame(frame); });
    handle_->RegisterExceptionCallback([this](unsigned message) { OnException(message); });

    QByteArray model;
    handle_->GetString("DeviceModelName", &model);
    colourCapable_ = !model.endsWith('M');
    qint64 width = frames_.Width();
    qint64 height = frames_.Height();
    handle_->GetInt("Width", &width);
    handle_->GetInt("Height", &height);

    handle_->SetEnum("UserSetSelector", 0);
    handle_->Command("UserSetLoad");
    handle_->SetBool("SharpnessEnable", true);
    handle_->SetBool("GammaEnable", true);
    handle_->SetInt("GevHeartbeatTimeout", 1000);

    frames_.Allocate(static_cast<int>(width), static_cast<int>(height));
    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        conversion_.assign(static_cast<size_t>(frames_.FrameBytes()), 0);
    }
    rejecting_ = false;
    return true;
}

void HikCamera::CloseCamera()
{
    if (!handle_)
        return;
    // Close joins the library threads: no callback touches the buffers after this.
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
    StopGrabbing();
    CloseCamera();
}

bool HikCamera::Reconnect()
{
    connected_.store(false);
    ApplyProbeAddresses();
    const QByteArray serial = serialText_.toLatin1();
    const QList<GenICamDevice::Info> found =
        GenICamDevice::Enumerate(GenICamDevice::LayerGige | GenICamDevice::LayerUsb);
    for (const GenICamDevice::Info &device : found) {
        if (!ServesMaker(device.manufacturer) || device.serial != serial)
            continue;
        chosen_.reset(new GenICamDevice::Info(device));
        const bool opened = OpenCamera();
        const bool started = StartGrabbing();
        connected_.store(opened && started);
        return connected_.load();
    }
    return false;
}

void HikCamera::SetExposure(int milliseconds)
{
    if (handle_)
        handle_->SetFloat("ExposureTime", milliseconds * 1000.0);
}

void HikCamera::SetGain(int gain)
{
    if (!handle_)
        return;
    double value = 0, min = 0, max = 0;
    handle_->GetFloat("Gain", &value, &min, &max);
    handle_->SetEnum("GainAuto", 0);
    handle_->SetFloat("Gain", min + (max - min) * gain / 64.0);
}

void HikCamera::SetSharpness(int sharpness)
{
    if (!handle_)
        return;
    qint64 value = 0, min = 0, max = 0;
    handle_->GetInt("Sharpness", &value, &min, &max);
    handle_->SetInt("Sharpness", static_cast<qint64>(min + double(max - min) / 100.0 * sharpness));
}

void HikCamera::SetGamma(int gamma)
{
    if (!handle_)
        return;
    double value = 0, min = 0, max = 0;
    handle_->GetFloat("Gamma", &value, &min, &max);
    handle_->SetFloat("Gamma", min + (max - min) / 250.0 * gamma);
}

void HikCamera::SetFrameRate(int index)
{
    if (!handle_)
        return;
    double value = 0, min = 0, max = 0;
    handle_->GetFloat("AcquisitionFrameRate", &value, &min, &max);
    index = qBound(0, index, 5);
    handle_->SetFloat("AcquisitionFrameRate", FrameRateFractions[index] * max);
}

void HikCamera::SetTriggerMode(bool on)
{
    if (!handle_)
        return;
    if (on) {
        handle_->SetEnum("TriggerMode", 1);
        handle_->SetEnum("TriggerSource", 0);  // line 0
    } else {
        handle_->SetEnum("TriggerMode", 0);
    }
}

void HikCamera::LoadUserSet(SysParam *record, int camera)
{
    StopGrabbing();
    if (handle_) {
        handle_->SetEnum("UserSetSelector", 0);
        handle_->Command("UserSetLoad");
        const bool colour = colourCapable_ && frames_.IsColorMode();
        handle_->SetEnum("PixelFormat", colour ? GenICamDevice::PixelBayerRG8 : GenICamDevice::PixelMono8);
    }
    StartGrabbing();
    if (!handle_ || !record || camera < 0 || camera >= 8)
        return;
    double exposure = 0, gain = 0, gainMin = 0, gainMax = 0, gamma = 0, gammaMin = 0, gammaMax = 0;
    qint64 sharpness = 0, sharpMin = 0, sharpMax = 0;
    handle_->GetFloat("ExposureTime", &exposure);
    handle_->GetFloat("Gain", &gain, &gainMin, &gainMax);
    handle_->GetInt("Sharpness", &sharpness, &sharpMin, &sharpMax);
    handle_->GetFloat("Gamma", &gamma, &gammaMin, &gammaMax);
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

void HikCamera::OnFrame(const GenICamDevice::Frame &frame)
{
    if (!frame.data || frame.length <= 0)
        return;
    const int pixels = frames_.PixelCount();
    if (qMin(pixels, frame.length) <= 0)
        return;
    const char *reason = nullptr;
    if (frame.length < pixels)
        reason = "is shorter than the frame";
    const bool convert = frames_.IsColorMode() && colourCapable_;
    // Grey frames are copied as they come, so only formats of one byte a pixel can be.
    if (!reason && !convert && ((frame.pixelType >> 16) & 0xff) != 8)
        reason = "has a pixel format that is not stored as grey";
    const bool stored = !reason && frames_.WriteFrame([&](uchar *buffer, int bytes) {
        if (!convert) {
            // A mono model in colour mode fills the first quarter; the rest keeps its content.
            std::memcpy(buffer, frame.data, static_cast<size_t>(qMin(pixels, bytes)));
            return true;
        }
        if (qint64(frame.width) * frame.height != pixels) {
            reason = "has another size than the frame";
            return false;
        }
        const quint32 code = GenICamDevice::ConvertPixelType(frame, GenICamDevice::PixelRgb8, conversion_.data(),
                                                             static_cast<int>(conversion_.size()));
        if (code != GenICamDevice::Ok) {
            reason = code == GenICamDevice::ErrorPixelFormat ? "has a pixel format that is not converted"
                                                             : "is shorter than its size";
            return false;
        }
        ColourFrame::Reverse24To32(buffer, conversion_.data(), pixels);
        return true;
    });
    if (stored) {
        rejecting_ = false;
        return;
    }
    if (reason)
        RejectFrame(reason, frame);
}

void HikCamera::RejectFrame(const char *reason, const GenICamDevice::Frame &frame)
{
    rejected_.fetch_add(1);
    if (rejecting_)
        return;
    rejecting_ = true;
    qWarning("camera %s: a frame of %dx%d, pixel type 0x%08x, %d bytes %s; it is not stored (and no more "
             "such warnings until a frame is stored)",
             qPrintable(serialText_), frame.width, frame.height, frame.pixelType, frame.length, reason);
}

void HikCamera::OnException(unsigned message)
{
    if (message != GenICamDevice::MessageDeviceLost)
        return;
    connected_.store(false);
    qInfo().noquote() << QStringLiteral("camera %1 disconnect").arg(serialText_);
}

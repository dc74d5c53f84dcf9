// The Do3think area-camera driver over the run-time loaded Do3think library.
#include "devices/cameras/do3thinkcamera.h"

#include <QDebug>

#include <cstring>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/colourframe.h"

namespace {

using Lib = DvpCameraLibrary;

// Library records of the last enumeration, shared by all objects of the class: the prototype fills
// the table in EnumerateDevices, and CreateInstance reads the row given by CameraInfo::index.
QList<Lib::CameraInfo> &Table()
{
    static QList<Lib::CameraInfo> table;
    return table;
}

// Reads a text field at a fixed offset of the raw record, ending at its first zero or at the
// field's full length.
QByteArray TextAt(const Lib::CameraInfo &record, int offset, int length)
{
    return QByteArray(record.bytes + offset, int(qstrnlen(record.bytes + offset, uint(length))));
}

}  // namespace

// The serial text is fixed here from the record's key, so GetSerialNumber works without an open
// device. The library pointer may be null; EnumerateDevices and OpenCamera test for that.
Do3thinkCamera::Do3thinkCamera(const CameraInfo &info)
    : CameraInterface(info), library_(Lib::Get()), serialText_(QString::fromLatin1(info.Key()))
{
}

Do3thinkCamera::~Do3thinkCamera() { CloseCamera(); }

QList<CameraInfo> Do3thinkCamera::EnumerateDevices()
{
    QList<CameraInfo> devices;
    library_ = Lib::Get();
    if (!library_)
        return devices;
    // The rows are rebuilt together with the returned list. Records from an earlier enumeration
    // must not be used afterwards, since their index would point into the new table.
    Table().clear();
    uint32_t count = 0;
    if (library_->dvpRefresh(&count) != Lib::Ok) {
        qInfo() << "Do3thinkCamera find camera fail";
        return devices;
    }
    for (uint32_t i = 0; i < count && i < uint32_t(MaxDevices); ++i) {
        Lib::CameraInfo record{};
        if (library_->dvpEnum(i, &record) != Lib::Ok) {
            qInfo() << "Do3thinkCamera Enumerate fail!";
            continue;
        }
        CameraInfo info;
        // The index counts accepted devices, not library positions, which keeps it equal to the
        // row in Table(). If the second of three entries cannot be read, the third gets index 1
        // and is stored in row 1.
        info.index = devices.size();
        info.interfaceId = InterfaceId;
        info.SetKey(TextAt(record, Lib::InfoKeyOffset, Lib::InfoKeyBytes));
        Table().append(record);
        devices.append(info);
    }
    return devices;
}

CameraInterface *Do3thinkCamera::CreateInstance(CameraInfo info)
{
    auto *camera = new Do3thinkCamera(info);
    // An index outside the table, such as the default -1, leaves record_ zero-initialised; the
    // object is still returned.
    if (info.index >= 0 && info.index < Table().size())
        camera->record_ = Table().at(info.index);
    return camera;
}

// Opens by the name in the library record, not by the key the registry binds with. SetColorMode
// has to come first, as both the target format and the frame store depend on it. Grabbing is not
// started here; StartGrabbing does that.
bool Do3thinkCamera::OpenCamera()
{
    if (!library_)
        return false;
    // Releases a handle from an earlier open, so Reconnect can call this repeatedly without
    // holding two.
    CloseCamera();
    const QByteArray name = TextAt(record_, Lib::InfoNameOffset, Lib::InfoNameBytes);
    Lib::Handle handle = 0;
    if (library_->dvpOpenByName(name.constData(), Lib::OpenNormal, &handle) != Lib::Ok)
        return false;
    handle_ = handle;
    library_->dvpSetGammaState(handle_, true);
    library_->dvpSetContrastState(handle_, true);
    library_->dvpSetSharpnessState(handle_, true);
    library_->dvpSetTargetFormat(handle_, frames_.IsColorMode() ? Lib::FormatColour : Lib::FormatGrey);
    library_->dvpSetConfigString(handle_, "HdrEnable", "false");
    library_->dvpSetAeOperation(handle_, 0);
    // The region read here sets the size of the frame store below, and LoadUserSet puts it back
    // after loading defaults.
    library_->dvpGetRoi(handle_, &region_);
    library_->dvpSetLinkTimeout(handle_, 500);
    // `this` is handed over as the context pointer, from which the static callbacks find their
    // object. It must therefore outlive the open handle; the destructor closes the handle.
    library_->dvpRegisterEventCallback(handle_, &Do3thinkCamera::OnEvent, Lib::EventDisconnected, this);
    library_->dvpRegisterStreamCallback(handle_, &Do3thinkCamera::OnStream, Lib::StreamFrameReady, this);
    frames_.Allocate(region_.width, region_.height);
    connected_.store(true);
    refused_.Rearm();
    return true;
}

// The conditions run left to right, so the library is called only with a non-zero handle, and its
// answer counts only if the call itself succeeded.
bool Do3thinkCamera::HandleValid() const
{
    bool valid = false;
    return library_ && handle_ && library_->dvpIsValid(handle_, &valid) == Lib::Ok && valid;
}

// Asks for the stream state first and starts only a stopped stream; one that is already running is
// left alone and counts as success.
bool Do3thinkCamera::StartGrabbing()
{
    int state = -1;
    if (!HandleValid() || library_->dvpGetStreamState(handle_, &state) != Lib::Ok)
        return false;
    if (state == Lib::StreamStopped)
        library_->dvpStart(handle_);
    return true;
}

void Do3thinkCamera::StopGrabbing()
{
    int state = -1;
    if (HandleValid() && library_->dvpGetStreamState(handle_, &state) == Lib::Ok && state == Lib::StreamRunning)
        library_->dvpStop(handle_);
}

// Zeroing the handle makes a second call do nothing, which matters because OpenCamera,
// StopAndClose and the destructor all come through here. The setters also test the handle and do
// nothing once it is 0.
void Do3thinkCamera::CloseCamera()
{
    if (!library_ || !handle_)
        return;
    library_->dvpClose(handle_);
    handle_ = 0;
}

void Do3thinkCamera::StopAndClose()
{
    // The stop must come first: after the close the handle is 0 and StopGrabbing would return
    // without doing anything.
    StopGrabbing();
    CloseCamera();
}

// OpenCamera sets connected_ to true by itself, so the final store is needed to turn it back to
// false when the stream does not start. After a failed open the handle is 0 and StartGrabbing
// returns false.
bool Do3thinkCamera::Reconnect()
{
    connected_.store(false);
    const bool opened = OpenCamera();
    const bool started = StartGrabbing();
    connected_.store(opened && started);
    return connected_.load();
}

void Do3thinkCamera::SetExposure(int milliseconds)
{
    // The library's unit is a thousandth of a millisecond: 20 ms is passed as 20000. LoadUserSet
    // divides by 1000 on the way back.
    if (handle_)
        library_->dvpSetExposure(handle_, milliseconds * 1000.0);
}

void Do3thinkCamera::SetGain(int gain)
{
    if (handle_)
        library_->dvpSetAnalogGain(handle_, float(gain));
}

void Do3thinkCamera::SetSharpness(int sharpness)
{
    if (handle_)
        library_->dvpSetSharpness(handle_, sharpness);
}

void Do3thinkCamera::SetContrast(int contrast)
{
    if (handle_)
        library_->dvpSetContrast(handle_, contrast);
}

void Do3thinkCamera::SetGamma(int gamma)
{
    if (handle_)
        library_->dvpSetGamma(handle_, gamma);
}

void Do3thinkCamera::SetAutoWDR(bool on)
{
    if (handle_)
        library_->dvpSetConfigString(handle_, "HdrEnable", on ? "true" : "false");
}

void Do3thinkCamera::SetTriggerMode(bool on)
{
    if (!handle_)
        return;
    library_->dvpSetTriggerState(handle_, on);
    library_->dvpSetTriggerSource(handle_, 1);
}

// Loading the defaults can undo what OpenCamera configured, so the same switches, target format
// and region are applied again before the values are read back. The stream is stopped around all
// this, and started at the end even if it was not running before.
void Do3thinkCamera::LoadUserSet(SysParam *record, int camera)
{
    StopGrabbing();
    if (!handle_)
        return;
    library_->dvpLoadDefault(handle_);
    library_->dvpSetGammaState(handle_, true);
    library_->dvpSetContrastState(handle_, true);
    library_->dvpSetSharpnessState(handle_, true);
    library_->dvpSetTargetFormat(handle_, frames_.IsColorMode() ? Lib::FormatColour : Lib::FormatGrey);
    library_->dvpSetAeOperation(handle_, 0);
    // The frame store was sized from this region at the open, so the device has to go on
    // delivering frames of that size.
    library_->dvpSetRoi(handle_, region_);
    // The camera number is an offset into groups of 8 record slots; a number outside 0..7 would
    // write into a neighbouring setting.
    if (record && camera >= 0 && camera < 8) {
        SetAutoWDR(record->slot[Slot::AutoWideDynamic] != 0);
        double exposure = 0;
        float gain = 0;
        int sharpness = 0, gamma = 0, contrast = 0;
        library_->dvpGetExposure(handle_, &exposure);
        library_->dvpGetAnalogGain(handle_, &gain);
        library_->dvpGetSharpness(handle_, &sharpness);
        library_->dvpGetGamma(handle_, &gamma);
        library_->dvpGetContrast(handle_, &contrast);
        // The conversion drops the fraction: 12500 from the library is stored as 12 ms.
        record->slot[Slot::Exposure0 + camera] = int(exposure / 1000);
        record->slot[Slot::Gain0 + camera] = int(gain);
        record->slot[Slot::Sharpness0 + camera] = sharpness;
        record->slot[Slot::Gamma0 + camera] = gamma;
        record->slot[Slot::Contrast0 + camera] = contrast;
    }
    StartGrabbing();
}

void Do3thinkCamera::GetImageSize(int *width, int *height)
{
    if (width)
        *width = frames_.Width();
    if (height)
        *height = frames_.Height();
}

int Do3thinkCamera::GetCameraKind() { return CAMERA_VISIBLE; }

// Called by the library; the context is the object registered in OpenCamera. A call lacking the
// context, the frame description or the data is ignored.
int Do3thinkCamera::OnStream(Lib::Handle, int, void *context, Lib::FrameInfo *info, void *data)
{
    if (context && info && data)
        static_cast<Do3thinkCamera *>(context)->OnFrame(*info, static_cast<const uchar *>(data));
    return 0;
}

int Do3thinkCamera::OnEvent(Lib::Handle, int event, void *context, int, void *)
{
    if (!context || event != Lib::EventDisconnected)
        return 0;
    auto *camera = static_cast<Do3thinkCamera *>(context);
    // The exchange lets only the first event of a loss emit the signal; a repeated one finds the
    // flag already false. A successful OpenCamera sets it again.
    if (camera->connected_.exchange(false))
        emit camera->sigConnectionLost();
    return 0;
}

void Do3thinkCamera::OnFrame(const Lib::FrameInfo &info, const uchar *data)
{
    // With keep_ = 2 the counter reaches 1 and 2, which are dropped, and 3, which passes and
    // resets it: one frame in three. With 0 every frame passes. Dropped frames are neither checked
    // nor counted as refused.
    if (++skip_ <= keep_.load())
        return;
    skip_ = 0;
    const bool colour = frames_.IsColorMode();
    const int pixels = frames_.PixelCount();
    const char *reason = nullptr;
    // A colour frame in another format would leave the previous picture in the conversion buffer.
    if (colour && info.format != Lib::FormatColour)
        reason = "is not in the colour format";
    else if (info.bytes < (colour ? 3 : 1) * pixels)
        reason = "is shorter than the frame";
    // A frame with a reason against it never reaches WriteFrame, so the store keeps its previous
    // picture.
    const bool stored = !reason && frames_.WriteFrame([&](uchar *buffer, int bytes) {
        if (colour)
            ColourFrame::Reverse24To32(buffer, data, pixels);
        else
            std::memcpy(buffer, data, size_t(qMin(pixels, bytes)));
        return true;
    });
    // Every frame that passed the skip counter is reported here, stored or not, and the result
    // decides whether the warning below is printed.
    if (!refused_.Delivered(stored, reason != nullptr))
        return;
    qWarning("Do3think camera %s: a frame of format %d, %d bytes %s; it is not stored (and no more such "
             "warnings until a frame is stored)",
             qPrintable(serialText_), info.format, info.bytes, reason);
}

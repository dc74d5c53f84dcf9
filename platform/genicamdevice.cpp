// The GenICam camera library layer over Aravis 0.8: one device's typed features, the stream thread's frames,
// the heartbeat's loss notice and the release off the caller's thread (discovery: genicamdevice_discovery.cpp).
// Aravis (GLib) comes before every Qt header: Qt's `signals` keyword breaks GLib's struct members.
#include <arv.h>

#include "platform/genicamdevice.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/libraryreaper.h"

namespace {

// Aravis sends one heartbeat a second; a shorter device time-out would drop control between beats.
constexpr qint64 HeartbeatTimeoutFloorMs = 3000;
constexpr int StreamBuffers = 8;
// The watch asks the device's control register this often, from a socket of its own.
constexpr int WatchPeriodMs = 200;
constexpr int DefaultLossAfterMs = 1000;
// The stream's socket buffer: room for this many frames (the kernel may cap it lower).
constexpr int SocketBufferFrames = 4;
constexpr quint32 ControlPrivilegeRegister = 0x0a00;
constexpr quint32 ControlBits = 0x3;  // exclusive or control access held by some application

QByteArray Text(const char *text) { return text ? QByteArray(text) : QByteArray(); }

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the library's threads (stream, heartbeat) and the watch reach of a device: the callbacks behind
// a mutex, so closing the gate waits for a running callback and none starts afterwards. Shared with the
// background release, which outlives the handle.
struct Gate
{
    std::mutex mutex;
    bool framesOpen = false;       // under mutex
    bool exceptionsOpen = true;    // under mutex
    GenICamDevice::FrameCallback frameCallback;
    GenICamDevice::ExceptionCallback exceptionCallback;
    std::atomic<ArvStream *> stream{nullptr};
    std::atomic<bool> lost{false};
    std::atomic<int> lossAfterMs{DefaultLossAfterMs};

    void CloseFrames()
    {
        std::lock_guard<std::mutex> lock(mutex);
        framesOpen = false;
    }
    void CloseAll()
    {
        std::lock_guard<std::mutex> lock(mutex);
        framesOpen = false;
        exceptionsOpen = false;
    }
    // The device is gone: said once to the exception callback.
    void DeclareLost()
    {
        if (lost.exchange(true))
            return;
        std::lock_guard<std::mutex> lock(mutex);
        if (exceptionsOpen && exceptionCallback)
            exceptionCallback(GenICamDevice::MessageDeviceLost);
    }
};

// Asks a GigE Vision device's control register every WatchPeriodMs from a socket of its own and
// declares the device lost once it has not answered for the loss time, or answers that nobody holds
// its control (it restarted). The library's own heartbeat would take six seconds to say so.
class DeviceWatch
{
public:
    DeviceWatch(std::shared_ptr<Gate> gate, const QByteArray &address) : gate_(std::move(gate))
    {
        sockaddr_in device{};
        device.sin_family = AF_INET;
        device.sin_port = htons(GenICamDevice::ControlPort);
        if (inet_pton(AF_INET, address.constData(), &device.sin_addr) != 1)
            return;
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (socket_ < 0 || ::connect(socket_, reinterpret_cast<sockaddr *>(&device), sizeof device) != 0 ||
            ::pipe2(wake_, O_CLOEXEC) != 0) {
            Cleanup();
            return;
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~DeviceWatch()
    {
        Stop();
        if (thread_.joinable())
            thread_.join();
        Cleanup();
    }
    // Wakes the thread to end; the destructor joins it at once.
    void Stop()
    {
        if (wake_[1] >= 0) {
            const char byte = 0;
            (void)!::write(wake_[1], &byte, 1);
        }
    }

private:
    void Cleanup()
    {
        for (int *fd : {&socket_, &wake_[0], &wake_[1]}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }
    // Waits up to `ms` for an answer to request `id`; false when woken to stop.
    bool Await(quint16 id, int ms, bool *answered, quint32 *value)
    {
        const qint64 end = NowMs() + ms;
        for (;;) {
            const int left = int(qMax<qint64>(0, end - NowMs()));
            pollfd fds[2] = {{wake_[0], POLLIN, 0}, {socket_, POLLIN, 0}};
            const int ready = ::poll(fds, 2, left);
            if (ready < 0 && errno != EINTR)
                return true;
            if (fds[0].revents)
                return false;
            if (ready <= 0)
                return left > 0;
            uchar answer[64];
            const ssize_t got = ::recv(socket_, answer, sizeof answer, 0);
            // Status 0, READREG_ACK 0x0081, our id, one register value.
            if (got >= 12 && answer[0] == 0 && answer[1] == 0 && answer[2] == 0 && answer[3] == 0x81 &&
                ((answer[6] << 8) | answer[7]) == id) {
                *answered = true;
                *value = (quint32(answer[8]) << 24) | (quint32(answer[9]) << 16) | (quint32(answer[10]) << 8) |
                         answer[11];
            } else if (got >= 8 && ((answer[6] << 8) | answer[7]) == id) {
                *answered = true;  // an error answer: the device is there
                *value = ControlBits;
            }
        }
    }
    void Run()
    {
        qint64 lastAnswer = NowMs();
        quint16 id = 0;
        for (;;) {
            const qint64 started = NowMs();
            id = quint16(id + 1 ? id + 1 : 1);
            const uchar request[12] = {0x42, 0x01, 0x00, 0x80, 0x00, 0x04, uchar(id >> 8), uchar(id & 0xff),
                                       uchar(ControlPrivilegeRegister >> 24), uchar(ControlPrivilegeRegister >> 16),
                                       uchar(ControlPrivilegeRegister >> 8), uchar(ControlPrivilegeRegister)};
            (void)!::send(socket_, request, sizeof request, 0);
            bool answered = false;
            quint32 value = 0;
            if (!Await(id, WatchPeriodMs, &answered, &value))
                return;
            const qint64 now = NowMs();
            if (answered && (value & ControlBits) == 0) {
                qWarning("camera watch: the device no longer has a controlling application (it restarted)");
                gate_->DeclareLost();
                return;
            }
            if (answered)
                lastAnswer = now;
            else if (now - lastAnswer >= gate_->lossAfterMs.load()) {
                qWarning("camera watch: no answer from the device for %lld ms", static_cast<long long>(now - lastAnswer));
                gate_->DeclareLost();
                return;
            }
            // Sleep out the period (an answer may have come early), awake to a stop.
            pollfd wake = {wake_[0], POLLIN, 0};
            const int rest = int(qMax<qint64>(0, started + WatchPeriodMs - NowMs()));
            if (rest > 0 && ::poll(&wake, 1, rest) > 0)
                return;
        }
    }

    std::shared_ptr<Gate> gate_;
    int socket_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace

struct GenICamDevice::Private
{
    Info info;
    ArvDevice *device = nullptr;
    ArvStream *stream = nullptr;
    gulong lostHandler = 0;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::unique_ptr<DeviceWatch> watch;
    QString lastMessage;  // the library's words on the last failed feature call

    static void OnStream(void *user, ArvStreamCallbackType type, ArvBuffer *)
    {
        if (type != ARV_STREAM_CALLBACK_TYPE_BUFFER_DONE)
            return;
        auto *gate = static_cast<Gate *>(user);
        ArvStream *stream = gate->stream.load();
        if (!stream)
            return;
        ArvBuffer *buffer = arv_stream_try_pop_buffer(stream);
        if (!buffer)
            return;
        const ArvBufferStatus status = arv_buffer_get_status(buffer);
        if (status != ARV_BUFFER_STATUS_SUCCESS) {
            // Said to the driver, which otherwise sees a camera that sends nothing.
            Frame failed;
            failed.status = status == ARV_BUFFER_STATUS_UNKNOWN ? -1 : int(status);
            // Its status alone: the library holds a part an image only once the frame is completed, and
            // asserts on any question about its size or pixel format before, its leader come or not.
            std::lock_guard<std::mutex> lock(gate->mutex);
            if (gate->framesOpen && gate->frameCallback)
                gate->frameCallback(failed);
        } else {
            size_t size = 0;
            Frame frame;
            // The image part's own size: a frame smaller than the buffer is not padded to it.
            frame.data = static_cast<const uchar *>(arv_buffer_get_n_parts(buffer) > 0
                                                        ? arv_buffer_get_part_data(buffer, 0, &size)
                                                        : arv_buffer_get_data(buffer, &size));
            frame.length = static_cast<int>(size);
            frame.width = arv_buffer_get_image_width(buffer);
            frame.height = arv_buffer_get_image_height(buffer);
            frame.pixelType = arv_buffer_get_image_pixel_format(buffer);
            // The buffer is sized for the largest frame: the frame is what its leader describes.
            const qint64 described = qint64(frame.width) * frame.height * ARV_PIXEL_FORMAT_BIT_PER_PIXEL(frame.pixelType) / 8;
            if (described > 0 && described < frame.length)
                frame.length = static_cast<int>(described);
            std::lock_guard<std::mutex> lock(gate->mutex);
            if (gate->framesOpen && gate->frameCallback)
                gate->frameCallback(frame);
        }
        arv_stream_push_buffer(stream, buffer);
    }

    static void OnControlLost(ArvDevice *, gpointer user) { static_cast<Gate *>(user)->DeclareLost(); }

    // The feature's failure as a status; the GLib error is consumed.
    static quint32 Status(GError *error)
    {
        if (!error)
            return Ok;
        g_error_free(error);
        return ErrorFeature;
    }

    // A feature call's outcome: the GLib error becomes ErrorFeature and its message is kept for
    // LastMessage; a success forgets the previous one.
    quint32 Feature(GError *error)
    {
        lastMessage = error && error->message ? QString::fromUtf8(error->message) : QString();
        return Status(error);
    }

    // Usable, for a feature call: the previous call's message is forgotten.
    quint32 FeatureUsable()
    {
        lastMessage.clear();
        return Usable();
    }

    // Whether the device may be talked to now: open and not lost.
    quint32 Usable() const
    {
        if (!device)
            return ErrorNotOpen;
        return gate->lost.load() ? ErrorNoAnswer : Ok;
    }
};

QString GenICamDevice::ErrorText(quint32 code)
{
    switch (code) {
    case Ok: return QStringLiteral("success");
    case ErrorGeneral: return QStringLiteral("general failure");
    case ErrorParameter: return QStringLiteral("invalid parameter (only exclusive access is asked for)");
    case ErrorAccessDenied: return QStringLiteral("access denied: held by another program");
    case ErrorNoAnswer: return QStringLiteral("no answer: the device is gone or unreachable");
    case ErrorNotOpen: return QStringLiteral("the device is not open");
    case ErrorFeature: return QStringLiteral("the device has no such feature or refused the value");
    case ErrorPixelFormat: return QStringLiteral("a pixel format that is not converted");
    case ErrorBufferSize: return QStringLiteral("a frame shorter than its size, or a buffer too small");
    default: return QStringLiteral("unknown code");
    }
}

QString GenICamDevice::DescribeError(quint32 code)
{
    return QStringLiteral("%1 (%2)").arg(code, 8, 16, QLatin1Char('0')).arg(ErrorText(code));
}

QString GenICamDevice::PixelFormatName(quint32 pixelType)
{
    struct Named
    {
        quint32 format;
        const char *name;
    };
    static const Named names[] = {
        {ARV_PIXEL_FORMAT_MONO_8, "Mono8"},           {ARV_PIXEL_FORMAT_MONO_10, "Mono10"},
        {ARV_PIXEL_FORMAT_MONO_10_PACKED, "Mono10Packed"}, {ARV_PIXEL_FORMAT_MONO_12, "Mono12"},
        {ARV_PIXEL_FORMAT_MONO_12_PACKED, "Mono12Packed"}, {ARV_PIXEL_FORMAT_MONO_14, "Mono14"},
        {ARV_PIXEL_FORMAT_MONO_16, "Mono16"},         {ARV_PIXEL_FORMAT_BAYER_GR_8, "BayerGR8"},
        {ARV_PIXEL_FORMAT_BAYER_RG_8, "BayerRG8"},    {ARV_PIXEL_FORMAT_BAYER_GB_8, "BayerGB8"},
        {ARV_PIXEL_FORMAT_BAYER_BG_8, "BayerBG8"},    {ARV_PIXEL_FORMAT_BAYER_RG_10, "BayerRG10"},
        {ARV_PIXEL_FORMAT_BAYER_RG_12, "BayerRG12"},  {ARV_PIXEL_FORMAT_BAYER_RG_16, "BayerRG16"},
        {ARV_PIXEL_FORMAT_RGB_8_PACKED, "RGB8"},      {ARV_PIXEL_FORMAT_BGR_8_PACKED, "BGR8"},
        {ARV_PIXEL_FORMAT_RGBA_8_PACKED, "RGBa8"},    {ARV_PIXEL_FORMAT_BGRA_8_PACKED, "BGRa8"},
        {ARV_PIXEL_FORMAT_YUV_422_PACKED, "YUV422_8_UYVY"}, {ARV_PIXEL_FORMAT_YUV_422_YUYV_PACKED, "YUV422_8"},
    };
    for (const Named &named : names)
        if (named.format == pixelType)
            return QString::fromLatin1(named.name);
    return QStringLiteral("0x%1").arg(pixelType, 8, 16, QLatin1Char('0'));
}

QString GenICamDevice::FrameStatusText(int status)
{
    switch (status) {
    case ARV_BUFFER_STATUS_SUCCESS: return QStringLiteral("complete");
    case ARV_BUFFER_STATUS_CLEARED: return QStringLiteral("cleared: never filled");
    case ARV_BUFFER_STATUS_TIMEOUT: return QStringLiteral("timeout: its packets did not all come in time");
    case ARV_BUFFER_STATUS_MISSING_PACKETS: return QStringLiteral("missing packets");
    case ARV_BUFFER_STATUS_WRONG_PACKET_ID: return QStringLiteral("wrong packet id");
    case ARV_BUFFER_STATUS_SIZE_MISMATCH: return QStringLiteral("size mismatch: the frame did not fit the buffer");
    case ARV_BUFFER_STATUS_FILLING: return QStringLiteral("still filling");
    case ARV_BUFFER_STATUS_ABORTED: return QStringLiteral("aborted");
    default: return QStringLiteral("unknown status %1").arg(status);
    }
}

GenICamDevice::GenICamDevice() : d(new Private) {}

GenICamDevice::~GenICamDevice() { Close(); }

std::unique_ptr<GenICamDevice> GenICamDevice::Create(const Info &info)
{
    if (info.deviceId.isEmpty() && info.address.isEmpty())
        return nullptr;
    std::unique_ptr<GenICamDevice> device(new GenICamDevice);
    device->d->info = info;
    return device;
}

quint32 GenICamDevice::Open(int accessMode)
{
    if (d->device)
        return Ok;
    if (accessMode != 1)
        return ErrorParameter;
    GError *error = nullptr;
    ArvDevice *device = nullptr;
    if (d->info.layer == LayerGige && !d->info.interfaceAddress.isEmpty()) {
        GInetAddress *local = g_inet_address_new_from_string(d->info.interfaceAddress.constData());
        GInetAddress *remote = g_inet_address_new_from_string(d->info.address.constData());
        if (local && remote)
            device = arv_gv_device_new(local, remote, &error);
        if (local)
            g_object_unref(local);
        if (remote)
            g_object_unref(remote);
    } else {
        device = arv_open_device(d->info.deviceId.constData(), &error);
    }
    if (!device) {
        if (error) {
            qWarning() << "camera" << d->info.serial << "does not open:" << error->message;
            g_error_free(error);
        }
        return ErrorNoAnswer;
    }
    if (error)
        g_error_free(error);
    if (ARV_IS_GV_DEVICE(device) && !arv_gv_device_is_controller(ARV_GV_DEVICE(device))) {
        g_object_unref(device);
        return ErrorAccessDenied;
    }
    d->device = device;
    d->gate = std::make_shared<Gate>();
    d->lostHandler = g_signal_connect(device, "control-lost", G_CALLBACK(Private::OnControlLost), d->gate.get());
    if (ARV_IS_GV_DEVICE(device) && !d->info.address.isEmpty())
        d->watch.reset(new DeviceWatch(d->gate, d->info.address));
    return Ok;
}

void GenICamDevice::Close()
{
    if (!d->device)
        return;
    if (IsLost()) {
        Release();
        return;
    }
    StopGrabbing();
    d->gate->CloseAll();
    d->watch.reset();
    g_signal_handler_disconnect(d->device, d->lostHandler);
    d->lostHandler = 0;
    // The device's end joins its heartbeat thread, so no loss notice comes after it. A notice that thread
    // is giving holds the device: let go, it ends in the reaper once the notice is over.
    LibraryReaper::LetGo(G_OBJECT(d->device), d->gate);
    d->device = nullptr;
}

void GenICamDevice::Release()
{
    if (!d->device)
        return;
    d->gate->lost.store(true);
    d->gate->CloseAll();
    ArvStream *stream = d->stream;
    ArvDevice *device = d->device;
    const gulong handler = d->lostHandler;
    d->stream = nullptr;
    d->device = nullptr;
    d->lostHandler = 0;
    DeviceWatch *watch = d->watch.release();
    if (watch)
        watch->Stop();
    std::shared_ptr<Gate> gate = d->gate;  // the library's threads may still look at it until the end
    LibraryReaper::Post([stream, device, handler, watch, gate] {
        delete watch;
        if (stream)
            g_object_unref(stream);
        g_signal_handler_disconnect(device, handler);
        // A loss notice the heartbeat thread is giving still holds the device: dropped here as the last
        // reference, the device would end on that thread and join it from inside itself.
        LibraryReaper::LetGo(G_OBJECT(device), gate);
        gate->stream.store(nullptr);
    });
}

bool GenICamDevice::IsOpen() const { return d->device != nullptr; }

bool GenICamDevice::IsLost() const { return d->gate->lost.load(); }

QString GenICamDevice::LastMessage() const { return d->lastMessage; }

bool GenICamDevice::WaitForReleases(int timeoutMs) { return LibraryReaper::WaitIdle(timeoutMs); }

quint32 GenICamDevice::GetInt(const char *name, qint64 *value, qint64 *min, qint64 *max)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    const gint64 current = arv_device_get_integer_feature_value(d->device, name, &error);
    if (error)
        return d->Feature(error);
    if (value)
        *value = current;
    if (min || max) {
        gint64 low = 0, high = 0;
        arv_device_get_integer_feature_bounds(d->device, name, &low, &high, &error);
        if (error)
            return d->Feature(error);
        if (min)
            *min = low;
        if (max)
            *max = high;
    }
    return Ok;
}

quint32 GenICamDevice::SetInt(const char *name, qint64 value)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    if (qstrcmp(name, "GevHeartbeatTimeout") == 0) {
        // The watch declares the loss after the time asked for; the device gets room for the library's beat.
        d->gate->lossAfterMs.store(int(qBound<qint64>(WatchPeriodMs, value, 60000)));
        value = qMax(value, HeartbeatTimeoutFloorMs);
    }
    GError *error = nullptr;
    arv_device_set_integer_feature_value(d->device, name, value, &error);
    return d->Feature(error);
}

quint32 GenICamDevice::GetFloat(const char *name, double *value, double *min, double *max)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    const double current = arv_device_get_float_feature_value(d->device, name, &error);
    if (error)
        return d->Feature(error);
    if (value)
        *value = current;
    if (min || max) {
        double low = 0, high = 0;
        arv_device_get_float_feature_bounds(d->device, name, &low, &high, &error);
        if (error)
            return d->Feature(error);
        if (min)
            *min = low;
        if (max)
            *max = high;
    }
    return Ok;
}

quint32 GenICamDevice::SetFloat(const char *name, double value)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    arv_device_set_float_feature_value(d->device, name, value, &error);
    return d->Feature(error);
}

quint32 GenICamDevice::SetEnum(const char *name, qint64 value)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    arv_device_set_integer_feature_value(d->device, name, value, &error);
    return d->Feature(error);
}

quint32 GenICamDevice::SetBool(const char *name, bool value)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    arv_device_set_boolean_feature_value(d->device, name, value, &error);
    return d->Feature(error);
}

quint32 GenICamDevice::GetString(const char *name, QByteArray *value)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    const char *text = arv_device_get_string_feature_value(d->device, name, &error);
    if (error)
        return d->Feature(error);
    if (value)
        *value = Text(text);
    return Ok;
}

quint32 GenICamDevice::Command(const char *name)
{
    if (const quint32 status = d->FeatureUsable())
        return status;
    GError *error = nullptr;
    arv_device_execute_command(d->device, name, &error);
    return d->Feature(error);
}

quint32 GenICamDevice::RegisterFrameCallback(FrameCallback callback)
{
    if (d->stream)
        return ErrorGeneral;
    std::lock_guard<std::mutex> lock(d->gate->mutex);
    d->gate->frameCallback = std::move(callback);
    return Ok;
}

quint32 GenICamDevice::RegisterExceptionCallback(ExceptionCallback callback)
{
    std::lock_guard<std::mutex> lock(d->gate->mutex);
    d->gate->exceptionCallback = std::move(callback);
    return Ok;
}

quint32 GenICamDevice::StartGrabbing()
{
    if (const quint32 status = d->Usable())
        return status;
    if (d->stream)
        return Ok;
    GError *error = nullptr;
    const gint64 payload = arv_device_get_integer_feature_value(d->device, "PayloadSize", &error);
    if (error || payload <= 0)
        return error ? Private::Status(error) : ErrorGeneral;
    // The library captures GigE Vision frames with a packet socket when it may; on the loopback
    // interface (where only a simulator answers) that capture lost every frame of a stream now and
    // then under load, so such a device streams through its plain UDP socket.
    if (ARV_IS_GV_DEVICE(d->device)) {
        ArvGvDevice *gv = ARV_GV_DEVICE(d->device);
        GSocketAddress *socket = arv_gv_device_get_device_address(gv);
        GInetAddress *address =
            G_IS_INET_SOCKET_ADDRESS(socket) ? g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(socket)) : nullptr;
        if (address && g_inet_address_get_is_loopback(address))
            arv_gv_device_set_stream_options(gv, ARV_GV_STREAM_OPTION_PACKET_SOCKET_DISABLED);
    }
    ArvStream *stream = arv_device_create_stream(d->device, Private::OnStream, d->gate.get(), &error);
    if (!stream)
        return Private::Status(error ? error : g_error_new_literal(G_IO_ERROR, 0, "no stream"));
    if (ARV_IS_GV_STREAM(stream)) {
        // A full-rate stream overruns the default socket buffer: room for a few frames (as far as the
        // kernel allows), and missing packets asked for again where the device resends them.
        const qint64 bufferBytes = qBound<qint64>(1 << 20, SocketBufferFrames * payload, 1 << 30);
        g_object_set(stream, "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_FIXED, "socket-buffer-size",
                     gint(bufferBytes), nullptr);
        GParamSpec *resend = g_object_class_find_property(G_OBJECT_GET_CLASS(stream), "packet-resend");
        gint resendNow = ARV_GV_STREAM_PACKET_RESEND_NEVER;
        if (resend)
            g_object_get(stream, "packet-resend", &resendNow, nullptr);
        // The library turned resend off for a device that does not offer it; otherwise it stays on.
        if (resend && resendNow != ARV_GV_STREAM_PACKET_RESEND_NEVER)
            g_object_set(stream, "packet-resend", ARV_GV_STREAM_PACKET_RESEND_ALWAYS, nullptr);
    }
    d->stream = stream;
    d->gate->stream.store(stream);
    for (int i = 0; i < StreamBuffers; ++i)
        arv_stream_push_buffer(stream, arv_buffer_new(static_cast<size_t>(payload), nullptr));
    {
        std::lock_guard<std::mutex> lock(d->gate->mutex);
        d->gate->framesOpen = true;
    }
    arv_device_execute_command(d->device, "AcquisitionStart", &error);
    if (error) {
        StopGrabbing();
        return Private::Status(error);
    }
    return Ok;
}

quint32 GenICamDevice::StopGrabbing()
{
    if (!d->stream)
        return Ok;
    // Closing the gate waits for a frame callback in progress: none runs afterwards.
    d->gate->CloseFrames();
    ArvStream *stream = d->stream;
    d->stream = nullptr;
    if (IsLost()) {
        // Nothing is said to a device that does not answer; its stream ends in the background.
        std::shared_ptr<Gate> gate = d->gate;
        LibraryReaper::Post([stream, gate] { g_object_unref(stream); });
        return Ok;
    }
    GError *error = nullptr;
    if (d->device)
        arv_device_execute_command(d->device, "AcquisitionStop", &error);
    if (error)
        g_error_free(error);
    g_object_unref(stream);
    d->gate->stream.store(nullptr);
    return Ok;
}

quint32 GenICamDevice::ConvertPixelType(const Frame &frame, quint32 dstType, uchar *dst, int dstSize)
{
    if (dstType != PixelRgb8 || !frame.data || !dst || frame.width <= 0 || frame.height <= 0)
        return ErrorParameter;
    const qint64 pixels = qint64(frame.width) * frame.height;
    if (dstSize < 3 * pixels)
        return ErrorBufferSize;
    cv::Mat out(frame.height, frame.width, CV_8UC3, dst);
    uchar *src = const_cast<uchar *>(frame.data);
    switch (frame.pixelType) {
    case PixelMono8:
        if (frame.length < pixels)
            return ErrorBufferSize;
        cv::cvtColor(cv::Mat(frame.height, frame.width, CV_8UC1, src), out, cv::COLOR_GRAY2RGB);
        return Ok;
    case PixelBayerRG8:
        if (frame.length < pixels)
            return ErrorBufferSize;
        // OpenCV names Bayer layouts by the second row's pair: the camera's RG is OpenCV's BG.
        cv::cvtColor(cv::Mat(frame.height, frame.width, CV_8UC1, src), out, cv::COLOR_BayerBG2RGB);
        return Ok;
    case PixelRgb8:
        if (frame.length < 3 * pixels)
            return ErrorBufferSize;
        memcpy(dst, src, static_cast<size_t>(3 * pixels));
        return Ok;
    default:
        return ErrorPixelFormat;
    }
}

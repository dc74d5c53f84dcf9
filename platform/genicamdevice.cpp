// The GenICam camera library layer over Aravis 0.8: discovery (the library's, or unicast to configured
// addresses), typed features, the stream thread's frames and the heartbeat's loss notice.
// Aravis (GLib) comes before every Qt header: Qt's `signals` keyword breaks GLib's struct members.
#include <arv.h>

#include "platform/genicamdevice.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <opencv2/imgproc.hpp>

#include <mutex>

namespace {

QStringList probeAddresses;

constexpr quint16 GvcpPort = 3956;
constexpr int DiscoveryTimeoutMs = 1000;
constexpr int DiscoveryTries = 2;
// Aravis sends one heartbeat a second; a shorter device time-out would drop control between beats.
constexpr qint64 HeartbeatTimeoutFloorMs = 3000;
constexpr int StreamBuffers = 8;

// Bootstrap register offsets of the GigE Vision device information (as in a discovery answer).
constexpr int BootstrapCurrentIp = 0x24;
constexpr int BootstrapManufacturer = 0x48;
constexpr int BootstrapModel = 0x68;
constexpr int BootstrapSerial = 0xd8;
constexpr int BootstrapAnswerBytes = 0xf8;

QByteArray FixedText(const QByteArray &data, int offset, int length)
{
    QByteArray text = data.mid(offset, length);
    const int end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

// One GVCP discovery command to `address`, answered by the device itself: no broadcast leaves the host.
bool UnicastDiscover(const QString &address, GenICamDevice::Info *info)
{
    const QHostAddress host(address);
    if (host.isNull() || host.protocol() != QAbstractSocket::IPv4Protocol) {
        qWarning() << "camera discovery: not an IPv4 address:" << address;
        return false;
    }
    QUdpSocket socket;
    socket.connectToHost(host, GvcpPort);
    if (!socket.waitForConnected(DiscoveryTimeoutMs))
        return false;
    for (int attempt = 0; attempt < DiscoveryTries; ++attempt) {
        const quint16 requestId = static_cast<quint16>(attempt + 1);
        // Key 0x42, flags "acknowledge", DISCOVERY_CMD 0x0002, no payload.
        const char command[8] = {0x42, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, static_cast<char>(requestId)};
        socket.write(command, sizeof command);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < DiscoveryTimeoutMs) {
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(DiscoveryTimeoutMs - waited.elapsed()))
                break;
            const QByteArray answer = socket.read(2048);
            // Status 0, DISCOVERY_ACK 0x0003, our request id, the bootstrap block.
            if (answer.size() < 8 + BootstrapAnswerBytes || answer.at(0) != 0 || answer.at(1) != 0 ||
                answer.at(2) != 0 || answer.at(3) != 0x03)
                continue;
            const QByteArray block = answer.mid(8);
            info->layer = GenICamDevice::LayerGige;
            info->manufacturer = FixedText(block, BootstrapManufacturer, 32);
            info->model = FixedText(block, BootstrapModel, 32);
            info->serial = FixedText(block, BootstrapSerial, 16);
            const uchar *ip = reinterpret_cast<const uchar *>(block.constData()) + BootstrapCurrentIp;
            const quint32 current = (quint32(ip[0]) << 24) | (quint32(ip[1]) << 16) | (quint32(ip[2]) << 8) | ip[3];
            // A device that reports no address of its own is reached where it answered.
            info->address = (current ? QHostAddress(current) : host).toString().toLatin1();
            info->interfaceAddress = socket.localAddress().toString().toLatin1();
            info->deviceId = info->address;
            return true;
        }
    }
    return false;
}

QByteArray Text(const char *text) { return text ? QByteArray(text) : QByteArray(); }

}  // namespace

struct GenICamDevice::Private
{
    Info info;
    ArvDevice *device = nullptr;
    ArvStream *stream = nullptr;
    gulong lostHandler = 0;

    FrameCallback frameCallback;  // set while not grabbing; read by the stream thread
    std::mutex exceptionMutex;
    ExceptionCallback exceptionCallback;

    static void OnStream(void *user, ArvStreamCallbackType type, ArvBuffer *)
    {
        if (type != ARV_STREAM_CALLBACK_TYPE_BUFFER_DONE)
            return;
        auto *d = static_cast<Private *>(user);
        ArvStream *stream = d->stream;
        if (!stream)
            return;
        ArvBuffer *buffer = arv_stream_try_pop_buffer(stream);
        if (!buffer)
            return;
        if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS && d->frameCallback) {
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
            d->frameCallback(frame);
        }
        arv_stream_push_buffer(stream, buffer);
    }

    static void OnControlLost(ArvDevice *, gpointer user)
    {
        auto *d = static_cast<Private *>(user);
        std::lock_guard<std::mutex> lock(d->exceptionMutex);
        if (d->exceptionCallback)
            d->exceptionCallback(MessageDeviceLost);
    }

    // The feature's failure as a status; the GLib error is consumed.
    static quint32 Status(GError *error)
    {
        if (!error)
            return Ok;
        g_error_free(error);
        return ErrorFeature;
    }
};

void GenICamDevice::SetProbeAddresses(const QStringList &addresses)
{
    probeAddresses.clear();
    for (const QString &address : addresses)
        if (!address.trimmed().isEmpty())
            probeAddresses << address.trimmed();
}

QStringList GenICamDevice::ProbeAddresses() { return probeAddresses; }

QList<GenICamDevice::Info> GenICamDevice::Enumerate(int layerMask)
{
    QList<Info> devices;
    const bool unicast = !probeAddresses.isEmpty();
    if (unicast && (layerMask & LayerGige)) {
        for (const QString &address : probeAddresses) {
            Info info;
            if (UnicastDiscover(address, &info))
                devices << info;
        }
    }
    // The library's own discovery: GigE Vision broadcast (unless unicast was asked for) and USB3 Vision.
    const bool gige = (layerMask & LayerGige) && !unicast;
    const bool usb = layerMask & LayerUsb;
    if (!gige && !usb)
        return devices;
    if (gige)
        arv_enable_interface("GigEVision");
    else
        arv_disable_interface("GigEVision");
    if (usb)
        arv_enable_interface("USB3Vision");
    else
        arv_disable_interface("USB3Vision");
    arv_update_device_list();
    const unsigned count = arv_get_n_devices();
    for (unsigned i = 0; i < count; ++i) {
        const QByteArray protocol = Text(arv_get_device_protocol(i));
        Info info;
        if (protocol == "GigEVision" && gige)
            info.layer = LayerGige;
        else if (protocol == "USB3Vision" && usb)
            info.layer = LayerUsb;
        else
            continue;
        info.manufacturer = Text(arv_get_device_vendor(i));
        info.model = Text(arv_get_device_model(i));
        info.serial = Text(arv_get_device_serial_nbr(i));
        info.deviceId = Text(arv_get_device_id(i));
        if (info.layer == LayerGige)
            info.address = Text(arv_get_device_address(i));
        devices << info;
    }
    return devices;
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
    d->lostHandler = g_signal_connect(device, "control-lost", G_CALLBACK(Private::OnControlLost), d.get());
    return Ok;
}

void GenICamDevice::Close()
{
    if (!d->device)
        return;
    StopGrabbing();
    g_signal_handler_disconnect(d->device, d->lostHandler);
    d->lostHandler = 0;
    // The last reference ends the heartbeat thread, so no loss notice comes after this.
    g_object_unref(d->device);
    d->device = nullptr;
}

bool GenICamDevice::IsOpen() const { return d->device != nullptr; }

quint32 GenICamDevice::GetInt(const char *name, qint64 *value, qint64 *min, qint64 *max)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    const gint64 current = arv_device_get_integer_feature_value(d->device, name, &error);
    if (error)
        return Private::Status(error);
    if (value)
        *value = current;
    if (min || max) {
        gint64 low = 0, high = 0;
        arv_device_get_integer_feature_bounds(d->device, name, &low, &high, &error);
        if (error)
            return Private::Status(error);
        if (min)
            *min = low;
        if (max)
            *max = high;
    }
    return Ok;
}

quint32 GenICamDevice::SetInt(const char *name, qint64 value)
{
    if (!d->device)
        return ErrorNotOpen;
    if (qstrcmp(name, "GevHeartbeatTimeout") == 0)
        value = qMax(value, HeartbeatTimeoutFloorMs);
    GError *error = nullptr;
    arv_device_set_integer_feature_value(d->device, name, value, &error);
    return Private::Status(error);
}

quint32 GenICamDevice::GetFloat(const char *name, double *value, double *min, double *max)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    const double current = arv_device_get_float_feature_value(d->device, name, &error);
    if (error)
        return Private::Status(error);
    if (value)
        *value = current;
    if (min || max) {
        double low = 0, high = 0;
        arv_device_get_float_feature_bounds(d->device, name, &low, &high, &error);
        if (error)
            return Private::Status(error);
        if (min)
            *min = low;
        if (max)
            *max = high;
    }
    return Ok;
}

quint32 GenICamDevice::SetFloat(const char *name, double value)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    arv_device_set_float_feature_value(d->device, name, value, &error);
    return Private::Status(error);
}

quint32 GenICamDevice::GetEnum(const char *name, qint64 *value) { return GetInt(name, value); }

quint32 GenICamDevice::SetEnum(const char *name, qint64 value)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    arv_device_set_integer_feature_value(d->device, name, value, &error);
    return Private::Status(error);
}

quint32 GenICamDevice::GetBool(const char *name, bool *value)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    const gboolean current = arv_device_get_boolean_feature_value(d->device, name, &error);
    if (error)
        return Private::Status(error);
    if (value)
        *value = current;
    return Ok;
}

quint32 GenICamDevice::SetBool(const char *name, bool value)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    arv_device_set_boolean_feature_value(d->device, name, value, &error);
    return Private::Status(error);
}

quint32 GenICamDevice::GetString(const char *name, QByteArray *value)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    const char *text = arv_device_get_string_feature_value(d->device, name, &error);
    if (error)
        return Private::Status(error);
    if (value)
        *value = Text(text);
    return Ok;
}

quint32 GenICamDevice::Command(const char *name)
{
    if (!d->device)
        return ErrorNotOpen;
    GError *error = nullptr;
    arv_device_execute_command(d->device, name, &error);
    return Private::Status(error);
}

quint32 GenICamDevice::RegisterFrameCallback(FrameCallback callback)
{
    if (d->stream)
        return ErrorGeneral;
    d->frameCallback = std::move(callback);
    return Ok;
}

quint32 GenICamDevice::RegisterExceptionCallback(ExceptionCallback callback)
{
    std::lock_guard<std::mutex> lock(d->exceptionMutex);
    d->exceptionCallback = std::move(callback);
    return Ok;
}

quint32 GenICamDevice::StartGrabbing()
{
    if (!d->device)
        return ErrorNotOpen;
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
    ArvStream *stream = arv_device_create_stream(d->device, Private::OnStream, d.get(), &error);
    if (!stream)
        return Private::Status(error ? error : g_error_new_literal(G_IO_ERROR, 0, "no stream"));
    d->stream = stream;
    for (int i = 0; i < StreamBuffers; ++i)
        arv_stream_push_buffer(stream, arv_buffer_new(static_cast<size_t>(payload), nullptr));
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
    GError *error = nullptr;
    if (d->device)
        arv_device_execute_command(d->device, "AcquisitionStop", &error);
    if (error)
        g_error_free(error);
    // Dropping the stream joins its thread: a frame callback in progress has returned afterwards.
    g_object_unref(d->stream);
    d->stream = nullptr;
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

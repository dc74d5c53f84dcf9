// The GenICam camera library layer's discovery: the library's own (GigE Vision broadcast, USB3 Vision) or
// one unicast discovery command to each configured address, so that no broadcast leaves the host.
// Aravis (GLib) comes before every Qt header: Qt's `signals` keyword breaks GLib's struct members.
#include <arv.h>

#include "platform/genicamdevice.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSet>
#include <QUdpSocket>

#include <mutex>

namespace {
std::mutex probeMutex;
QStringList probeAddresses;  // under probeMutex
// Discovery uses the library's global device list: one enumeration at a time, whichever thread asks.
std::mutex enumerateMutex;
QSet<QString> silentAddresses;  // under enumerateMutex: reported once until they answer again

constexpr int DiscoveryTimeoutMs = 1000;
constexpr int DiscoveryTries = 2;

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
    socket.connectToHost(host, GenICamDevice::ControlPort);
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

void GenICamDevice::SetProbeAddresses(const QStringList &addresses)
{
    std::lock_guard<std::mutex> lock(probeMutex);
    probeAddresses.clear();
    for (const QString &address : addresses)
        if (!address.trimmed().isEmpty())
            probeAddresses << address.trimmed();
}

QStringList GenICamDevice::ProbeAddresses()
{
    std::lock_guard<std::mutex> lock(probeMutex);
    return probeAddresses;
}

QList<GenICamDevice::Info> GenICamDevice::Enumerate(int layerMask)
{
    std::lock_guard<std::mutex> lock(enumerateMutex);
    QList<Info> devices;
    const QStringList probed = ProbeAddresses();
    const bool unicast = !probed.isEmpty();
    if (unicast && (layerMask & LayerGige)) {
        for (const QString &address : probed) {
            Info info;
            if (UnicastDiscover(address, &info)) {
                silentAddresses.remove(address);
                devices << info;
            } else if (!silentAddresses.contains(address)) {
                silentAddresses.insert(address);
                qInfo().noquote() << QStringLiteral("camera discovery: no GigE Vision device answers at %1 "
                                                    "(said once until it answers)")
                                         .arg(address);
            }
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

// The GigE Vision / USB3 Vision camera library layer the area-camera driver calls: enumeration, one
// device handle with typed GenICam features, grabbing with frame and loss callbacks, pixel conversion.
// Implemented over Aravis; its headers stay in the .cpp (GLib's `signals` members break under Qt).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class GenICamDevice
{
public:
    // Transport layers, as a mask for Enumerate.
    static constexpr int LayerGige = 0x1;
    static constexpr int LayerUsb = 0x4;
    // The GigE Vision control channel's UDP port (discovery and the control register watch).
    static constexpr quint16 ControlPort = 3956;

    // Status codes: 0 is success, everything else a failure the driver may log as 8 hex digits.
    static constexpr quint32 Ok = 0;
    static constexpr quint32 ErrorGeneral = 0x80000001;
    static constexpr quint32 ErrorParameter = 0x80000002;
    static constexpr quint32 ErrorAccessDenied = 0x80000003;
    static constexpr quint32 ErrorNoAnswer = 0x80000004;
    static constexpr quint32 ErrorNotOpen = 0x80000005;
    static constexpr quint32 ErrorFeature = 0x80000006;
    static constexpr quint32 ErrorPixelFormat = 0x80000007;
    static constexpr quint32 ErrorBufferSize = 0x80000008;

    // The one exception message: the device stopped answering its control channel.
    static constexpr unsigned MessageDeviceLost = 0x8001;

    // Pixel formats (GenICam pixel-format numbers).
    static constexpr quint32 PixelMono8 = 0x01080001;
    static constexpr quint32 PixelBayerRG8 = 0x01080009;
    static constexpr quint32 PixelRgb8 = 0x02180014;

    // One device found by Enumerate; names as its transport layer reports them.
    struct Info
    {
        int layer = 0;            // LayerGige or LayerUsb
        QByteArray manufacturer;  // transport-layer manufacturer name
        QByteArray model;
        QByteArray serial;
        QByteArray address;       // GigE: the device's IPv4 address; USB: empty
        QByteArray deviceId;      // the library's own name of the device, for opening without an address
        QByteArray interfaceAddress;  // GigE found by unicast: the local address that reaches it
    };

    // One delivered frame; valid only during the callback. A frame the library could not complete comes
    // with its status (not FrameComplete) alone: no data, size or pixel format.
    static constexpr int FrameComplete = 0;
    struct Frame
    {
        const uchar *data = nullptr;
        int length = 0;
        int width = 0;
        int height = 0;
        quint32 pixelType = 0;
        int status = FrameComplete;
    };

    using FrameCallback = std::function<void(const Frame &)>;
    using ExceptionCallback = std::function<void(unsigned message)>;

    // What each status code means, for the log ("access denied: held by another program").
    static QString ErrorText(quint32 code);
    // "80000003 (access denied: held by another program)".
    static QString DescribeError(quint32 code);
    // The GenICam name of a pixel format ("Mono16"), or its number in hex when the layer knows none.
    static QString PixelFormatName(quint32 pixelType);
    // What a frame's status says ("size mismatch: the frame did not fit the buffer").
    static QString FrameStatusText(int status);

    // Where Enumerate looks for GigE Vision devices: empty (default) = the library's broadcast discovery
    // on every interface; otherwise only these IPv4 addresses, each asked by one unicast discovery.
    static void SetProbeAddresses(const QStringList &addresses);
    static QStringList ProbeAddresses();

    // The devices on the layers of `layerMask`, in the library's order. Each probed address that does
    // not answer is logged once (until it answers again). May run in any thread; calls are serialised.
    // It waits for nothing on a device already found: a silent address costs it about 2 s.
    static QList<Info> Enumerate(int layerMask);

    // A handle for `info`; null when the record names no device.
    static std::unique_ptr<GenICamDevice> Create(const Info &info);
    ~GenICamDevice();

    // Connects to the device (access mode 1: exclusive control). From then on a GigE Vision device is
    // watched: when it has not answered for the loss time (the heartbeat time-out asked for, 1000 ms
    // unless set) or answers that nobody controls it, the exception callback gets MessageDeviceLost.
    quint32 Open(int accessMode);
    // Stops grabbing and disconnects; no callback runs once it returns. On a lost device this is
    // Release: nothing is said to a device that does not answer.
    void Close();
    // Drops the device without a word to it and returns at once: no callback runs once it returns, the
    // library's threads end and its sockets close in the background.
    void Release();
    bool IsOpen() const;
    // The device stopped answering (or lost our control); every feature call then fails at once with
    // ErrorNoAnswer instead of waiting out the library's retries.
    bool IsLost() const;
    // Until no released device is still being wound down, at most `timeoutMs`; true when none is. A
    // reopen waits for it, so a late goodbye of the old connection cannot reach the device come back.
    static bool WaitForReleases(int timeoutMs);

    // Typed GenICam features. A failure the library explains (a feature the device lacks, a value it
    // refuses) is ErrorFeature, and the library's own message is LastMessage until the next feature call.
    // Writes are not checked against the feature's bounds here: the caller reads them first.
    quint32 GetInt(const char *name, qint64 *value, qint64 *min = nullptr, qint64 *max = nullptr);
    quint32 SetInt(const char *name, qint64 value);
    quint32 GetFloat(const char *name, double *value, double *min = nullptr, double *max = nullptr);
    quint32 SetFloat(const char *name, double value);
    quint32 SetEnum(const char *name, qint64 value);
    quint32 SetBool(const char *name, bool value);
    quint32 GetString(const char *name, QByteArray *value);
    quint32 Command(const char *name);
    // The library's message of the last feature call when it failed ("[Gamma] Not found"); empty after a
    // success or a failure the library gave no words for. Feature calls of one handle come from one
    // thread at a time.
    QString LastMessage() const;

    // Callbacks run in library threads; register before grabbing starts.
    quint32 RegisterFrameCallback(FrameCallback callback);
    quint32 RegisterExceptionCallback(ExceptionCallback callback);

    quint32 StartGrabbing();
    // Waits for a running frame callback to return: afterwards none runs until the next start.
    quint32 StopGrabbing();

    // Converts `frame` (Mono8, BayerRG8 or RGB8) to packed RGB8 (PixelRgb8 only) into dst, which holds
    // dstSize bytes; ErrorPixelFormat for another format, ErrorBufferSize when the frame is shorter than
    // its size or dst too small.
    static quint32 ConvertPixelType(const Frame &frame, quint32 dstType, uchar *dst, int dstSize);

private:
    GenICamDevice();

    struct Private;
    std::unique_ptr<Private> d;
};

// The GigE Vision / USB3 Vision area-camera driver: enumerates the devices of the makers it serves,
// opens one by serial number, sets exposure, gain, sharpness, gamma, frame rate and trigger through
// GenICam features, and keeps the newest frame (grey, or B, G, R, 0 in colour mode).
#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "devices/cameras/cameraframestore.h"
#include "core/system/repeatlimiter.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/genicamfeaturewriter.h"
#include "devices/cameras/refusedframes.h"
#include "platform/genicamdevice.h"

class HikCamera : public CameraInterface
{
    Q_OBJECT
public:
    static constexpr const char *InterfaceId = "hikcamera_IID";
    static constexpr int VendorBit = 0x8;
    static constexpr int MaxTableDevices = 256;
    static constexpr int SerialChars = 16;
    // monitor.ini key: GigE Vision addresses to probe by unicast instead of broadcast discovery.
    static constexpr const char *AddressesKey = "cameras/gigeAddresses";

    explicit HikCamera(const CameraInfo &info = CameraInfo());
    ~HikCamera() override;

    bool OpenCamera() override;
    void CloseCamera() override;
    bool StartGrabbing() override;
    void StopGrabbing() override;
    void StopAndClose() override;
    bool Reconnect() override;
    void SetExposure(int milliseconds) override;
    void SetGain(int gain) override;
    void SetSharpness(int sharpness) override;
    void SetGamma(int gamma) override;
    void SetColorMode(bool colour) override { frames_.SetColorMode(colour); }
    void SetFrameRate(int index) override;
    bool FramesSinceLastCheck(int *count) override { return frames_.FramesSinceLastCheck(count); }
    void SetTriggerMode(bool on) override;
    bool IsColorMode() override { return frames_.IsColorMode(); }
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return InterfaceId; }
    QString GetSerialNumber() override { return serialText_; }
    bool GetFrame(uchar *dst) override { return frames_.TakeFrame(dst); }
    void LoadUserSet(SysParam *record, int camera) override;
    QList<CameraInfo> EnumerateDevices() override;
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override;
    bool IsConnected() override { return connected_.load(); }
    QString RefusedFrameFormat() override { return frames_.RefusedFormat(); }
    QString RefusedFramesNote() override { return frames_.RefusedNote(); }

    bool IsColourCapable() const { return colourCapable_; }
    // Frames that arrived but could not be stored (unknown format, too short).
    quint32 RejectedFrames() const { return refused_.Count(); }
    quint32 RefusedFrameCount() override { return refused_.Count(); }

    // A reconnect attempt (discovery and open) is running in the background.
    bool Reconnecting() const { return reconnecting_.load(); }

    // The maker test: the transport layer's manufacturer name holds "Hik" or "GEV".
    static bool ServesMaker(const QByteArray &manufacturer);
    // The devices of the last enumeration that passed the maker test, shared by every instance.
    static const QList<GenICamDevice::Info> &DeviceTable();

    // What the open learns of a device, read off the GUI thread on a reconnect.
    struct DeviceSetup
    {
        QByteArray model;
        qint64 width = 0;
        qint64 height = 0;
    };
    struct ReconnectAttempt;

private:
    // Creates a handle for `info` and opens it exclusively; logs the failure code and its meaning.
    // `lastCode`, when given, holds the previous attempt's failure: the same failure again is not logged.
    static std::unique_ptr<GenICamDevice> OpenDevice(const GenICamDevice::Info &info,
                                                     std::atomic<quint32> *lastCode = nullptr);
    // Reads the model and size and loads the user set: everything of the open that talks to the device.
    // A setting the device does not take is said once through `warnings`, naming `serial`.
    static void SetUpDevice(GenICamDevice &handle, DeviceSetup *setup, const QString &serial,
                            RepeatLimiter &warnings);
    // The feature writer of the open handle, for the setters (GUI thread).
    GenICamFeatureWriter Writer();
    // Takes an opened, set-up handle: callbacks, colour capability, buffers. GUI thread.
    void Install(std::unique_ptr<GenICamDevice> handle, const DeviceSetup &setup);
    // Discovery and open of the serial text's device in a thread of its own; the result comes back to
    // the GUI thread queued and is taken by the next Reconnect.
    void StartReconnectAttempt();
    void OnFrame(const GenICamDevice::Frame &frame);
    void OnException(unsigned message);
    // Library thread: one WARNING per run of frames that cannot be stored (`reason` null: the frame came
    // with an error status); every such frame is noted for the title and the verdict.
    void RejectFrame(const char *reason, const GenICamDevice::Frame &frame);

    CameraFrameStore frames_;
    std::unique_ptr<GenICamDevice> handle_;
    std::unique_ptr<GenICamDevice::Info> chosen_;
    QString serialText_;
    bool colourCapable_ = true;
    std::atomic<bool> connected_{true};
    std::vector<uchar> conversion_;  // packed RGB of a colour frame; under the frame mutex
    RefusedFrames refused_;
    RepeatLimiter statusWarnings_;   // library thread only
    std::thread reconnectThread_;
    std::atomic<bool> reconnecting_{false};
    std::atomic<quint32> reconnectError_{0};  // the last failed reopen's code, logged once a run
    std::shared_ptr<ReconnectAttempt> reconnected_;  // GUI thread: an opened device waiting to be taken
    RepeatLimiter featureWarnings_;  // settings the camera did not take, said once each (also a reconnect's)
};

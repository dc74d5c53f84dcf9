// The network thermal camera: a thermal or bi-spectrum device reached through the network device library
// and its player. It logs in, configures the device's thermometry, keeps the device's real-time rule
// temperatures, programs one measurement rule per temperature-alarm ROI, and previews the main stream,
// whose decoded YV12 pictures its polling thread turns into the frames the camera view pulls.
#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QVector>

#include <array>
#include <atomic>
#include <vector>

#include "devices/cameras/cameraframestore.h"
#include "core/system/repeatlimiter.h"
#include "devices/cameras/camerainterface.h"
#include "platform/hcnetsdk.h"

class HcNetSdkLibrary;
class HKHotCameraThread;
struct ThermalRegions;

class HikIRCamera : public CameraInterface
{
    Q_OBJECT
public:
    static constexpr int VendorBit = 0x10;
    static constexpr const char *InterfaceId = "hikircamera_IID";
    static constexpr const char *ThermalChannelName = "IRCamera";
    static constexpr const char *VisibleChannelName = "RGBCamera";
    static constexpr int DevicePort = 8000;
    static constexpr int RuleIds = 51;  // readings by rule id 1..50; entry 0 unused

    explicit HikIRCamera(const CameraInfo &info = CameraInfo());
    ~HikIRCamera() override;

    bool OpenCamera() override;
    void CloseCamera() override;
    bool StartGrabbing() override;
    void StopGrabbing() override;
    // The library restores the connection by itself; this only reports whether it has.
    bool Reconnect() override { return connected_.load(); }
    QJsonObject SetAutoExposure(bool on) override;
    void SetExposure(int) override { WriteThermometryParameters(-1); }
    void SetGain(int) override { WriteThermometryParameters(-1); }
    void SetSharpness(int) override { WriteThermometryParameters(-1); }
    void SetContrast(int contrast) override { WriteThermometryParameters(contrast); }
    void SetGamma(int) override { WriteThermometryParameters(-1); }
    void SetColorMode(bool colour) override;
    void SetDisplayWidget(QWidget *widget) override { displayWidget_ = widget; }
    // version 0 and a value converting to ThermalRegions (the detection record): writes the rules.
    void SetTemperatureRegions(QVariant regions, int version) override;
    // version 0: the reading of the rule of {"detect", "funcNO"} plus its compensation, as an int.
    // No reading (closed, connection lost, no rule for the ROI, nothing received from the device since
    // the rules were written) empties the result: the ROI is NG, and a WARNING says why.
    void GetTemperature(QVariant request, QVariant &result, int version) override;
    bool FramesSinceLastCheck(int *count) override { return frames_.FramesSinceLastCheck(count); }
    bool IsColorMode() override { return frames_.IsColorMode(); }
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return InterfaceId; }
    QString GetSerialNumber() override { return serialText_; }
    bool GetFrame(uchar *dst) override { return frames_.TakeFrame(dst); }
    QList<CameraInfo> EnumerateDevices() override;
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override { return cameraKind_; }
    bool IsConnected() override { return connected_.load(); }

    // The SDK channel in use: 1, or 2 for the thermal channel of a two-channel device.
    int Channel() const { return channel_; }

    // Installation settings: the devices' login password (never logged) and the address a device has
    // on a probed subnet, "%1" standing for the third number of the local address.
    static QByteArray Password();
    static QString AddressPattern();

    // The measurement rule (0..39) of ROI `roi` of detection position `position`: position 0 has
    // rules 0..9, position 1 rules 10..39; -1 for every other ROI, which gets no rule.
    static int RuleIndex(int position, int roi);
    // The centroid of a polygon (shoelace formula, double precision); (0, 0) with fewer than 3
    // points or no area.
    static QPointF Centroid(const QVector<QPointF> &points);

private:
    friend class HKHotCameraThread;

    struct Reading
    {
        float minimum = 0;
        float average = 0;
        float maximum = 0;
        bool received = false;  // the device has sent it since the rules were written
    };

    static void HikIRRealDataCallback(int32_t previewHandle, uint32_t dataType, uint8_t *data, uint32_t size,
                                      void *user);
    static void HikIRDisplayCallback(const PlayM4DisplayInfo *info);
    static void HikIRExceptionCallback(uint32_t event, int32_t loginId, int32_t handle, void *user);
    static void HikIRThermometryCallback(uint32_t type, void *data, uint32_t length, void *user);

    // Login with the record's address, the device port, "admin" and the password setting.
    int32_t Login(const QByteArray &address, NetDvrDeviceInfo *device) const;
    void ReadStreamResolution();
    void ThermometryDefaults();
    // Reads and writes back the thermometry basic block; contrast >= 0 sets its measuring range.
    void WriteThermometryParameters(int contrast);
    void WriteRules(const ThermalRegions &record);
    void StreamHeader(uint8_t *data, uint32_t size);
    void StreamData(uint8_t *data, uint32_t size);
    // Copies a decoded picture of the stream's size in; any other picture is dropped.
    void StorePicture(const PlayM4DisplayInfo *info);
    void ThermometryUpload(const NetDvrThermometryUpload &upload);
    void StopThread();
    // Empties the result and says why, once a minute for the camera.
    void QueryFailed(const QString &region, const QString &reason, QVariant &result);
    bool StandardConfig(bool set, uint32_t command, void *condition, uint32_t conditionSize, void *block,
                        uint32_t blockSize);
    // Reads (set false) or writes the thermometry basic block of `channel`, with its log line either way.
    void BasicParameters(bool set, uint32_t *channel, uchar *basic);

    const HcNetSdkLibrary *sdk_ = nullptr;
    int width_ = CameraFrameStore::DefaultWidth;
    int height_ = CameraFrameStore::DefaultHeight;
    CameraFrameStore frames_;             // the converted frame; its mutex is the frame mutex
    std::vector<uchar> decoded_;          // newest YV12 picture, under the frame mutex
    std::atomic<bool> pictureReady_{false};
    std::atomic<bool> connected_{false};
    std::array<Reading, RuleIds> readings_{};  // under the frame mutex
    int32_t previewHandle_ = -1;
    std::atomic<int32_t> playerPort_{-1};
    int cameraKind_ = 2;
    QString serialText_;
    int32_t loginId_ = -2;
    int channel_ = 1;
    std::vector<char> status_;
    std::array<int32_t, 400> temperatureTypes_{};
    std::array<int32_t, 400> compensations_{};
    HKHotCameraThread *thread_ = nullptr;
    QWidget *displayWidget_ = nullptr;
    RepeatLimiter queryWarnings_;
    RepeatLimiter sizeWarnings_;  // a preview picture that does not fit, said once
    QElapsedTimer clock_;
};

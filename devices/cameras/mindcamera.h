// The MVCAMSDK area-camera driver: lists the library's devices by serial number, sets resolution,
// output format and every camera setting on the device's ranges, runs the device's automatic exposure,
// white balance and mirroring, and stores the newest frame (grey, or B, G, R, 0 in colour mode).
#pragma once

#include <QList>

#include <atomic>
#include <vector>

#include "devices/cameras/cameraframestore.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/refusedframes.h"
#include "platform/mvcamsdklibrary.h"

class MindCamera : public CameraInterface
{
    Q_OBJECT
public:
    static constexpr const char *InterfaceId = "mindcamera_IID";
    static constexpr int VendorBit = 0x4;

    explicit MindCamera(const CameraInfo &info = CameraInfo());
    ~MindCamera() override;

    bool OpenCamera() override;
    void CloseCamera() override;
    bool StartGrabbing() override;
    void StopGrabbing() override;
    void StopAndClose() override;
    bool Reconnect() override;
    QJsonObject SetAutoExposure(bool on) override;
    void SetExposure(int milliseconds) override;
    void SetGain(int gain) override;
    void SetSharpness(int sharpness) override;
    void SetContrast(int contrast) override;
    void SetGamma(int gamma) override;
    void SetAutoWDR(bool on) override;
    void WhiteBalanceOnce() override;
    void SetColorMode(bool colour) override { frames_.SetColorMode(colour); }
    void SetMirror(bool horizontal, bool vertical) override;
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

    bool IsColourCapable() const { return colourCapable_; }
    quint32 RejectedFrames() const { return refused_.Count(); }
    quint32 RefusedFrameCount() override { return refused_.Count(); }

private:
    static void OnFrame(MvCamSdkLibrary::Handle, uint8_t *raw, MvCamSdkLibrary::FrameHead *head, void *context);
    static void OnConnection(MvCamSdkLibrary::Handle, int status, void *context);
    void StoreFrame(const uint8_t *raw, MvCamSdkLibrary::FrameHead *head);
    // Step 3 of the open: the largest resolution of the device.
    void SetFullResolution();
    // Step 4 of the open: media type and output format for the sensor and the colour mode.
    void SetOutputFormat();
    int Enumerate();

    const MvCamSdkLibrary::Functions *library_ = nullptr;
    MvCamSdkLibrary::DeviceInfo record_{};
    MvCamSdkLibrary::Capability capability_{};
    MvCamSdkLibrary::Handle handle_ = 0;
    bool colourCapable_ = true;
    CameraFrameStore frames_;
    QString serialText_;
    std::atomic<bool> connected_{true};
    std::vector<uchar> processing_;  // the library's processed frame; under the frame mutex
    RefusedFrames refused_;
};

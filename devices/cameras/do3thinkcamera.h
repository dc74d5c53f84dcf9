// The Do3think area-camera driver: lists the devices of the Do3think library, opens one by its name,
// passes exposure, gain, sharpness, contrast and gamma to it unscaled, keeps one frame in keep+1, and
// stores the newest frame (grey, or B, G, R, 0 in colour mode).
#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <vector>

#include "devices/cameras/cameraframestore.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/refusedframes.h"
#include "platform/dvpcameralibrary.h"

// Two kinds of object share this class: a prototype that enumerates and creates instances, and
// instances bound to one device that are opened. The order for an instance is SetColorMode,
// OpenCamera, StartGrabbing; frames then arrive through OnStream and OnFrame into frames_, from
// where GetFrame takes the newest. A lost device is reported by OnEvent and brought back with
// Reconnect.
class Do3thinkCamera : public CameraInterface
{
    Q_OBJECT
public:
    static constexpr const char *InterfaceId = "do3thinkcamera_IID";
    static constexpr int VendorBit = 0x200;
    // EnumerateDevices looks at no more than this many library entries.
    static constexpr int MaxDevices = 16;

    explicit Do3thinkCamera(const CameraInfo &info = CameraInfo());
    ~Do3thinkCamera() override;

    bool OpenCamera() override;
    void CloseCamera() override;
    bool StartGrabbing() override;
    void StopGrabbing() override;
    void StopAndClose() override;
    bool Reconnect() override;
    void SetExposure(int milliseconds) override;
    void SetGain(int gain) override;
    void SetSharpness(int sharpness) override;
    void SetContrast(int contrast) override;
    void SetGamma(int gamma) override;
    void SetAutoWDR(bool on) override;
    void SetColorMode(bool colour) override { frames_.SetColorMode(colour); }
    // The value is used directly as the number of frames to drop between two stored ones, so a
    // higher index means fewer frames.
    void SetFrameRate(int index) override { keep_.store(index); }
    bool FramesSinceLastCheck(int *count) override { return frames_.FramesSinceLastCheck(count); }
    void SetTriggerMode(bool on) override;
    bool IsColorMode() override { return frames_.IsColorMode(); }
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return InterfaceId; }
    // This is the key the device was enumerated with, so what SaveCameraSerials stores can be
    // matched against the next enumeration.
    QString GetSerialNumber() override { return serialText_; }
    bool GetFrame(uchar *dst) override { return frames_.TakeFrame(dst); }
    void LoadUserSet(SysParam *record, int camera) override;
    QList<CameraInfo> EnumerateDevices() override;
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override;
    bool IsConnected() override { return connected_.load(); }

    quint32 RejectedFrames() const { return refused_.Count(); }
    quint32 RefusedFrameCount() override { return refused_.Count(); }

private:
    static int OnStream(DvpCameraLibrary::Handle, int event, void *context, DvpCameraLibrary::FrameInfo *info,
                        void *data);
    static int OnEvent(DvpCameraLibrary::Handle, int event, void *context, int, void *);
    void OnFrame(const DvpCameraLibrary::FrameInfo &info, const uchar *data);
    bool HandleValid() const;

    const DvpCameraLibrary::Functions *library_ = nullptr;
    // Copied from the enumeration table by CreateInstance; OpenCamera takes the device name from
    // it.
    DvpCameraLibrary::CameraInfo record_{};
    // 0 means not open, and the methods that reach the device test for it.
    DvpCameraLibrary::Handle handle_ = 0;
    DvpCameraLibrary::Region region_{0, 0, 0, 0};
    CameraFrameStore frames_;
    QString serialText_;
    // Atomic because the library's event callback clears it while other code reads it. It is true
    // from construction, before any open.
    std::atomic<bool> connected_{true};
    // Atomic because SetFrameRate writes it while OnFrame reads it; a change takes effect at the
    // next delivered frame.
    std::atomic<int> keep_{0};
    int skip_ = 0;                   // library thread only
    RefusedFrames refused_;
};

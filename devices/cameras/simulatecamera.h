// The camera without hardware: it shows stored template pictures, moving to the next one on each
// manual trigger, so the whole system runs on a machine where no camera opens.
#pragma once

#include "devices/cameras/cameraframestore.h"
#include "devices/cameras/camerainterface.h"

class SimulateCamera : public CameraInterface
{
    Q_OBJECT
public:
    static constexpr const char *InterfaceId = "simulatecamera_IID";
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    explicit SimulateCamera(const CameraInfo &info = CameraInfo());

    bool OpenCamera() override;
    void CloseCamera() override {}
    bool StartGrabbing() override { return true; }
    void StopGrabbing() override {}
    bool Reconnect() override { return false; }
    void SetColorMode(bool colour) override;
    // Never reports a lost camera: true, and the count is left as it was.
    bool FramesSinceLastCheck(int *) override { return true; }
    void LoadSimulatedFrame() override;
    bool IsColorMode() override;
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return InterfaceId; }
    QString GetSerialNumber() override { return serialText_; }
    // Copies the picture every time; it is never "new", the camera view copies it regardless.
    bool GetFrame(uchar *dst) override;
    QList<CameraInfo> EnumerateDevices() override;
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override;
    bool IsConnected() override { return true; }

    // "cammer15/template0.bmp" style path of the picture the next trigger loads.
    QString NextPicturePath() const;

private:
    CameraFrameStore frames_;
    int deviceIndex_ = 0;
    QString serialText_;
    int toggle_ = 0;
};

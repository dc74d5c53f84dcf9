// A stand-in camera driver for tests: it "finds" the devices it is given, opens or refuses each by
// its key, and lets the test act as the library thread that delivers frames.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>

#include "devices/cameras/cameraframestore.h"
#include "devices/cameras/camerainterface.h"

class FakeCamera : public CameraInterface
{
    Q_OBJECT
public:
    // What the prototype and all its instances share: the devices and the record of opens.
    struct Bench
    {
        QList<QByteArray> keys;       // the enumerated devices' keys, in enumeration order
        QSet<QByteArray> failingKeys; // devices whose open fails
        int width = 64;
        int height = 32;
        QList<QByteArray> openedKeys; // in the order they were opened
        std::function<void()> onOpen; // runs as each device opens
    };

    // A prototype of driver `interfaceId`.
    FakeCamera(const QString &interfaceId, std::shared_ptr<Bench> bench, const CameraInfo &info = CameraInfo());

    bool OpenCamera() override;
    void CloseCamera() override {}
    bool StartGrabbing() override { return true; }
    void StopGrabbing() override {}
    bool Reconnect() override { return false; }
    void SetColorMode(bool colour) override { frames_.SetColorMode(colour); }
    bool FramesSinceLastCheck(int *count) override { return frames_.FramesSinceLastCheck(count); }
    bool IsColorMode() override { return frames_.IsColorMode(); }
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return interfaceId_; }
    QString GetSerialNumber() override { return QString::fromLatin1(cameraInfo_.Key()); }
    bool GetFrame(uchar *dst) override { return frames_.TakeFrame(dst); }
    QList<CameraInfo> EnumerateDevices() override;
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override { return 1; }
    bool IsConnected() override { return true; }

    // The library side: what a frame callback would write.
    CameraFrameStore &Frames() { return frames_; }

private:
    QString interfaceId_;
    std::shared_ptr<Bench> bench_;
    CameraFrameStore frames_;
};

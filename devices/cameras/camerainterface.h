// The one abstraction the system talks to a camera through, whatever its vendor: the registry
// enumerates and opens devices with it, the camera view pulls frames and pushes settings through it.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "devices/cameras/camerainfo.h"

class QWidget;
class SysParam;

class CameraInterface : public QObject
{
    Q_OBJECT
public:
    ~CameraInterface() override;

    // Opens and configures the device of the record, sized for the colour mode in force.
    virtual bool OpenCamera() = 0;
    virtual void CloseCamera() = 0;
    virtual bool StartGrabbing() = 0;
    virtual void StopGrabbing() = 0;
    // The operations with a body do nothing there, for a driver without the feature (SetAutoExposure
    // returns an empty object, GetTemperature leaves the result invalid, which reads as 0).
    virtual void StopAndClose() {}
    // Tries to get a lost device back; true when it is connected again.
    virtual bool Reconnect() = 0;
    // Switching off, a driver that can returns the settled "ExposureTime" and "Gain".
    virtual QJsonObject SetAutoExposure(bool /*on*/) { return QJsonObject(); }
    virtual void SetExposure(int /*milliseconds*/) {}
    virtual void SetGain(int /*gain 0..64*/) {}
    virtual void SetSharpness(int /*sharpness 0..100*/) {}
    virtual void SetContrast(int /*contrast*/) {}
    virtual void SetGamma(int /*gamma 0..250*/) {}
    virtual void SetAutoWDR(bool /*on*/) {}
    virtual void WhiteBalanceOnce() {}
    // Handed the record's automatic-exposure slot; no driver acts on it (SetAutoExposure switches it).
    virtual void SetAutoExp(bool /*on*/) {}
    // 4-byte colour frames (true) or grey frames; must precede OpenCamera.
    virtual void SetColorMode(bool colour) = 0;
    virtual void SetDisplayWidget(QWidget * /*widget*/) {}
    virtual void SetMirror(bool /*horizontal*/, bool /*vertical*/) {}
    virtual void SetFrameRate(int /*index*/) {}
    // Thermal cameras: regions holds the camera's live detection record pointer. The system calls with
    // version 0; a thermal driver ignores a call of any other version.
    virtual void SetTemperatureRegions(QVariant /*regions*/, int /*version*/) {}
    // Thermal cameras: request {"detect", "funcNO"}; version as for SetTemperatureRegions.
    virtual void GetTemperature(QVariant /*request*/, QVariant & /*result*/, int /*version*/) {}
    // Frames stored since the previous call into *count; true when above 0.
    virtual bool FramesSinceLastCheck(int *count) = 0;
    virtual void SetTriggerMode(bool /*on*/) {}
    // The simulated camera moves on to its next stored picture.
    virtual void LoadSimulatedFrame() {}
    virtual bool IsColorMode() = 0;
    virtual void GetImageSize(int *width, int *height) = 0;
    // Driver identity string, the key of the driver map.
    virtual QString GetInterfaceID() = 0;
    virtual QString GetSerialNumber() = 0;
    // Copies the newest frame (frame-size bytes) into dst; true when it is new since the last call.
    virtual bool GetFrame(uchar *dst) = 0;
    // Loads the device's stored defaults and writes its values back into the record's camera slots.
    virtual void LoadUserSet(SysParam * /*record*/, int /*camera*/) {}
    virtual QList<CameraInfo> EnumerateDevices() = 0;
    // A new object of the same driver class bound to `info`; never null.
    virtual CameraInterface *CreateInstance(CameraInfo info) = 0;
    virtual int GetCameraKind() = 0;  // CAMERA_TYPE
    virtual bool IsConnected() = 0;
    virtual CameraInfo GetCameraInfo();
    // The pixel format of the frames refused since the last stored one ("Mono16" in grey mode); empty
    // while frames are stored, or for a driver that refuses none.
    virtual QString RefusedFrameFormat() { return QString(); }
    // What the library said of the frames refused since the last stored one: their format and size and
    // why they were refused, or the error status it completed them with. Empty as RefusedFrameFormat.
    virtual QString RefusedFramesNote() { return QString(); }
    // Frames the library delivered that were refused (not stored), counted since the driver was made; it
    // may wrap. A check tells refused frames of its own from earlier ones by it.
    virtual quint32 RefusedFrameCount() { return 0; }

signals:
    // The library said the device is gone (any thread; receivers connect queued): the camera view's
    // watchdog then records the loss at once instead of at its next tick.
    void sigConnectionLost();

protected:
    explicit CameraInterface(const CameraInfo &info = CameraInfo());

    CameraInfo cameraInfo_;
};

// A stand-in camera that writes down every call the system makes on it, in order and with its
// arguments ("SetExposure 12"), and answers the watchdog's questions as the test scripts them.
#pragma once

#include <QStringList>

#include "devices/cameras/cameraframestore.h"
#include "devices/cameras/camerainterface.h"

class RecordingCamera : public CameraInterface
{
    Q_OBJECT
public:
    // A camera of width x height, 4-byte pixels when `colour`, reporting `kind` (CAMERA_TYPE).
    RecordingCamera(int width, int height, bool colour = false, int kind = 1, const QByteArray &key = "REC-0001");

    bool OpenCamera() override;
    void CloseCamera() override;
    bool StartGrabbing() override;
    void StopGrabbing() override;
    void StopAndClose() override;
    bool Reconnect() override;
    QJsonObject SetAutoExposure(bool on) override;
    void SetExposure(int value) override;
    void SetGain(int value) override;
    void SetSharpness(int value) override;
    void SetContrast(int value) override;
    void SetGamma(int value) override;
    void SetAutoWDR(bool on) override;
    void WhiteBalanceOnce() override;
    void SetAutoExp(bool on) override;
    void SetColorMode(bool colour) override;
    void SetMirror(bool horizontal, bool vertical) override;
    void SetFrameRate(int index) override;
    void SetTemperatureRegions(QVariant regions, int version) override;
    void GetTemperature(QVariant request, QVariant &result, int version) override;
    bool FramesSinceLastCheck(int *count) override;
    void SetTriggerMode(bool on) override;
    bool IsColorMode() override { return frames_.IsColorMode(); }
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return QStringLiteral("recording_IID"); }
    QString GetSerialNumber() override { return QString::fromLatin1(cameraInfo_.Key()); }
    bool GetFrame(uchar *dst) override { return frames_.TakeFrame(dst); }
    void LoadUserSet(SysParam *record, int camera) override;
    QList<CameraInfo> EnumerateDevices() override { return {}; }
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override { return kind_; }
    bool IsConnected() override;
    QString RefusedFrameFormat() override { return refusedFormat; }
    quint32 RefusedFrameCount() override { return refusedFrames; }

    // The library side: delivers one frame of `value` in every byte.
    void Deliver(int value = 0);

    // The calls made so far, and only those of the given names.
    QStringList calls;
    QStringList CallsNamed(const QStringList &names) const;

    // Scripted answers.
    bool connected = true;       // what IsConnected says
    bool reconnectWorks = false; // what Reconnect does: connects again, or fails
    QString refusedFormat;       // what RefusedFrameFormat says: the format of the latest refused frame
    quint32 refusedFrames = 0;   // what RefusedFrameCount says: frames refused so far
    QVariant temperature;        // what GetTemperature puts into its result (left alone while invalid)
    bool temperatureFails = false;  // GetTemperature empties its result, as a thermal camera that could not measure
    QVariant lastRegions;        // what SetTemperatureRegions was given

private:
    CameraFrameStore frames_;
    int kind_;
};

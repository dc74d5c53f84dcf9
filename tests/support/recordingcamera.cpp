// The recording stand-in camera.
#include "recordingcamera.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

// Plays a camera without hardware: control calls are written as text into `calls`, and questions
// are answered from public fields the test sets or from the frame store. Deliver() fills the
// store, and the frame methods read from it. Plain queries such as GetImageSize() and
// FramesSinceLastCheck() leave no entry, so the list stays limited to what a test wants to
// compare.
RecordingCamera::RecordingCamera(int width, int height, bool colour, int kind, const QByteArray &key)
    : kind_(kind)
{
    cameraInfo_.SetKey(key);
    frames_.SetColorMode(colour);
    frames_.Allocate(width, height);
}

bool RecordingCamera::OpenCamera()
{
    calls << "OpenCamera";
    return true;
}

void RecordingCamera::CloseCamera() { calls << "CloseCamera"; }

bool RecordingCamera::StartGrabbing()
{
    calls << "StartGrabbing";
    return true;
}

void RecordingCamera::StopGrabbing() { calls << "StopGrabbing"; }

void RecordingCamera::StopAndClose() { calls << "StopAndClose"; }

bool RecordingCamera::Reconnect()
{
    calls << "Reconnect";
    // Success also makes later IsConnected() calls answer true; a failure leaves `connected` as
    // the test set it.
    if (reconnectWorks)
        connected = true;
    return reconnectWorks;
}

QJsonObject RecordingCamera::SetAutoExposure(bool on)
{
    // A bool is written as a number, so switching on reads "SetAutoExposure 1" and switching off
    // "SetAutoExposure 0".
    calls << QStringLiteral("SetAutoExposure %1").arg(on);
    return QJsonObject();
}

void RecordingCamera::SetExposure(int value) { calls << QStringLiteral("SetExposure %1").arg(value); }
void RecordingCamera::SetGain(int value) { calls << QStringLiteral("SetGain %1").arg(value); }
void RecordingCamera::SetSharpness(int value) { calls << QStringLiteral("SetSharpness %1").arg(value); }
void RecordingCamera::SetContrast(int value) { calls << QStringLiteral("SetContrast %1").arg(value); }
void RecordingCamera::SetGamma(int value) { calls << QStringLiteral("SetGamma %1").arg(value); }
void RecordingCamera::SetAutoWDR(bool on) { calls << QStringLiteral("SetAutoWDR %1").arg(on); }
void RecordingCamera::WhiteBalanceOnce() { calls << "WhiteBalanceOnce"; }
void RecordingCamera::SetAutoExp(bool on) { calls << QStringLiteral("SetAutoExp %1").arg(on); }

void RecordingCamera::SetColorMode(bool colour)
{
    calls << QStringLiteral("SetColorMode %1").arg(colour);
    // Unlike the other settings this one takes effect, because IsColorMode() and CreateInstance()
    // read the mode back from the store.
    frames_.SetColorMode(colour);
}

void RecordingCamera::SetMirror(bool horizontal, bool vertical)
{
    calls << QStringLiteral("SetMirror %1 %2").arg(horizontal).arg(vertical);
}

void RecordingCamera::SetFrameRate(int index) { calls << QStringLiteral("SetFrameRate %1").arg(index); }

void RecordingCamera::SetTemperatureRegions(QVariant regions, int version)
{
    // The text holds only the version; the regions go into lastRegions, where each call replaces
    // those of the one before.
    calls << QStringLiteral("SetTemperatureRegions %1").arg(version);
    lastRegions = regions;
}

void RecordingCamera::GetTemperature(QVariant request, QVariant &result, int version)
{
    // Compact JSON keeps the request on one line. A request that is not a JSON object is written
    // as {}.
    const QByteArray json = QJsonDocument(request.toJsonObject()).toJson(QJsonDocument::Compact);
    calls << QStringLiteral("GetTemperature %1 %2").arg(QString::fromUtf8(json)).arg(version);
    // temperatureFails wins over a scripted temperature. With neither set, `result` keeps what the
    // caller put there.
    if (temperatureFails)
        result = QVariant();
    else if (temperature.isValid())
        result = temperature;
}

bool RecordingCamera::FramesSinceLastCheck(int *count)
{
    return frames_.FramesSinceLastCheck(count);
}

void RecordingCamera::SetTriggerMode(bool on) { calls << QStringLiteral("SetTriggerMode %1").arg(on); }

void RecordingCamera::GetImageSize(int *width, int *height)
{
    // Either pointer may be null when the caller wants only one of the sizes.
    if (width)
        *width = frames_.Width();
    if (height)
        *height = frames_.Height();
}

void RecordingCamera::LoadUserSet(SysParam *, int camera) { calls << QStringLiteral("LoadUserSet %1").arg(camera); }

CameraInterface *RecordingCamera::CreateInstance(CameraInfo info)
{
    // The new camera takes over size, colour mode and kind, but its key comes from `info`. It
    // starts with an empty call list and default answers, and has no parent here, so the caller
    // must see to its deletion.
    return new RecordingCamera(frames_.Width(), frames_.Height(), frames_.IsColorMode(), kind_, info.Key());
}

bool RecordingCamera::IsConnected()
{
    calls << "IsConnected";
    return connected;
}

void RecordingCamera::Deliver(int value)
{
    // Only the low byte of `value` is kept: 255 stays 255, 256 becomes 0.
    const std::vector<uchar> frame(frames_.FrameBytes(), static_cast<uchar>(value));
    frames_.StoreFrame(frame.data(), static_cast<int>(frame.size()));
}

QStringList RecordingCamera::CallsNamed(const QStringList &names) const
{
    QStringList picked;
    // Compares the whole first word, so "SetExposure" picks "SetExposure 12" but not
    // "SetAutoExposure 1". The order of the calls is kept.
    for (const QString &call : calls)
        if (names.contains(call.section(' ', 0, 0)))
            picked << call;
    return picked;
}

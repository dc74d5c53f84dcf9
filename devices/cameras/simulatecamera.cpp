// The simulated camera and its stored pictures.
#include "devices/cameras/simulatecamera.h"

#include <QImage>

#include "devices/cameras/cameratype.h"

SimulateCamera::SimulateCamera(const CameraInfo &info)
    : CameraInterface(info), deviceIndex_(info.index), serialText_(QString::fromLatin1(info.Key()))
{
}

bool SimulateCamera::OpenCamera()
{
    frames_.Allocate(Width, Height);
    return true;
}

void SimulateCamera::SetColorMode(bool colour) { frames_.SetColorMode(colour); }

bool SimulateCamera::IsColorMode() { return frames_.IsColorMode(); }

void SimulateCamera::GetImageSize(int *width, int *height)
{
    if (width)
        *width = Width;
    if (height)
        *height = Height;
}

bool SimulateCamera::GetFrame(uchar *dst) { return frames_.CopyFrame(dst); }

QList<CameraInfo> SimulateCamera::EnumerateDevices()
{
    QList<CameraInfo> devices;
    for (int i = 0; i < 2; ++i) {
        CameraInfo info;
        info.index = i;
        info.interfaceId = InterfaceId;
        devices.append(info);
    }
    return devices;
}

CameraInterface *SimulateCamera::CreateInstance(CameraInfo info) { return new SimulateCamera(info); }

int SimulateCamera::GetCameraKind() { return CAMERA_SIMULATED; }

QString SimulateCamera::NextPicturePath() const
{
    // The template folder of detection position 5 of camera slot 1 or 2.
    return QStringLiteral("cammer%1/template%2.bmp").arg(10 * deviceIndex_ + 15).arg(toggle_);
}

void SimulateCamera::LoadSimulatedFrame()
{
    const QImage picture(NextPicturePath());
    toggle_ = 1 - toggle_;
    // Only a picture of the camera's own size and pixel depth replaces the frame; anything else
    // (missing, other size, other depth) leaves it as it was, without a word.
    if (picture.isNull() || picture.width() != Width || picture.height() != Height)
        return;
    const int bytesPerPixel = frames_.BytesPerPixel();
    if (picture.depth() != 8 * bytesPerPixel)
        return;
    // 1920 pixels of 1 or 4 bytes fill whole 32-bit words: the rows have no padding.
    frames_.ReplaceContent(picture.constBits(), frames_.FrameBytes());
}

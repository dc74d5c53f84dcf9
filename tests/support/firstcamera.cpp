// A frame taken from a camera for the driver tests.
#include "firstcamera.h"

QByteArray TakeFrame(CameraInterface &camera, int width, int height)
{
    QByteArray frame(width * height * (camera.IsColorMode() ? 4 : 1), '\x55');
    if (!camera.GetFrame(reinterpret_cast<uchar *>(frame.data())))
        return QByteArray();
    return frame;
}

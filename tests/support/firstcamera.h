// The first device a camera driver lists, made in colour or grey mode and opened, and a frame taken from
// a camera: for the driver tests over a stand-in library or a simulated camera.
#pragma once

#include <QByteArray>
#include <QList>
#include <memory>

#include "devices/cameras/camerainterface.h"

// The first device `Camera`'s driver lists, made in colour or grey mode and not opened; null when there is
// none.
template <class Camera>
std::unique_ptr<Camera> FirstCamera(bool colour)
{
    Camera prototype;
    const QList<CameraInfo> devices = prototype.EnumerateDevices();
    if (devices.isEmpty())
        return nullptr;
    std::unique_ptr<Camera> camera(static_cast<Camera *>(prototype.CreateInstance(devices.first())));
    camera->SetColorMode(colour);
    return camera;
}

// The same device opened and, when `grab`, grabbing; null when there is none or it does not open or grab.
template <class Camera>
std::unique_ptr<Camera> OpenFirstCamera(bool colour, bool grab = true)
{
    std::unique_ptr<Camera> camera = FirstCamera<Camera>(colour);
    if (!camera || !camera->OpenCamera() || (grab && !camera->StartGrabbing()))
        return nullptr;
    return camera;
}

// The camera's frame of width x height pixels (4 bytes a pixel in colour mode); empty when it gives none.
QByteArray TakeFrame(CameraInterface &camera, int width, int height);

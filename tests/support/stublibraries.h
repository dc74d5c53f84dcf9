// The stand-in libraries of platform/stubs for the tests that load them: where the build put them, and
// the first device of an area-camera driver over one of them, opened, and its frame.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "devices/cameras/camerainterface.h"

// The stand-in library `name` in the build folder (CTest names it; run by hand, a test finds it beside
// its own folder).
QString StubPath(const QString &name);

// The first device `Camera`'s driver lists, in colour or grey mode, opened and, when `grab`, grabbing;
// null when there is none or it does not open or grab.
template <class Camera>
std::unique_ptr<Camera> OpenFirstCamera(bool colour, bool grab = true)
{
    Camera prototype;
    const QList<CameraInfo> devices = prototype.EnumerateDevices();
    if (devices.isEmpty())
        return nullptr;
    std::unique_ptr<Camera> camera(static_cast<Camera *>(prototype.CreateInstance(devices.first())));
    camera->SetColorMode(colour);
    if (!camera->OpenCamera() || (grab && !camera->StartGrabbing()))
        return nullptr;
    return camera;
}

// The camera's frame of width x height pixels (4 bytes a pixel in colour mode); empty when it gives none.
QByteArray TakeFrame(CameraInterface &camera, int width, int height);

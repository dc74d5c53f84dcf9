// Finding and opening the simulated GigE Vision camera on the loopback address.
#include "gigeloopback.h"

#include "platform/appsettings.h"

GigeLoopbackSettings::GigeLoopbackSettings()
{
    dir.writeFile(AppSettings::FileName(), "[cameras]\ngigeAddresses=127.0.0.1\n");
    AppSettings::Reload();
}

GigeLoopbackSettings::~GigeLoopbackSettings()
{
    AppSettings::Reload();
}

std::unique_ptr<HikCamera> FindGigeCamera(bool colour)
{
    HikCamera prototype;
    const QList<CameraInfo> devices = prototype.EnumerateDevices();
    if (devices.isEmpty())
        return nullptr;
    std::unique_ptr<HikCamera> camera(static_cast<HikCamera *>(prototype.CreateInstance(devices.first())));
    camera->SetColorMode(colour);
    return camera;
}

std::unique_ptr<HikCamera> OpenGigeCamera(bool colour)
{
    std::unique_ptr<HikCamera> camera = FindGigeCamera(colour);
    if (!camera || !camera->OpenCamera())
        return nullptr;
    return camera;
}

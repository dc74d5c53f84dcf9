// Finding and opening the simulated GigE Vision camera on the loopback address.
#include "gigeloopback.h"

#include "firstcamera.h"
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
    return FirstCamera<HikCamera>(colour);
}

std::unique_ptr<HikCamera> OpenGigeCamera(bool colour)
{
    return OpenFirstCamera<HikCamera>(colour, false);
}

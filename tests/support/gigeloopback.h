// The GigE Vision driver's camera for the simulated camera on 127.0.0.1, as the driver's tests, the loss
// run and the frame benchmark take it: discovery pointed at the loopback address, the first device found.
#pragma once

#include <memory>

#include "devices/cameras/hikcamera.h"
#include "testworkdir.h"

// A working folder whose monitor.ini points discovery at the loopback address only.
struct GigeLoopbackSettings
{
    GigeLoopbackSettings();
    ~GigeLoopbackSettings();
    TestWorkDir dir;
};

// The driver's camera for the first device discovery finds, in grey or colour mode, not opened; null
// when it finds none.
std::unique_ptr<HikCamera> FindGigeCamera(bool colour);
// The same, opened; null when none is found or it does not open.
std::unique_ptr<HikCamera> OpenGigeCamera(bool colour);

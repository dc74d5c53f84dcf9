// Camera-view globals for one test.
#include "cameraviewglobals.h"

#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"
#include "vision/stationcontext.h"

CameraViewGlobals::CameraViewGlobals(int templates)
{
    // The globals point at this object's own members, so one instance at a time can be in effect:
    // a second takes them over and clears them at its end.
    SysParamLive = &param;
    param.slot[Slot::TemplatesKept] = templates;
    DetectCount = 2;
    CameraViewContext::SetCurrent(&context);
    StationContext::SetAtRest(&plant);
}

CameraViewGlobals::~CameraViewGlobals()
{
    StationContext::SetAtRest(nullptr);
    CameraViewContext::SetCurrent(nullptr);
    SysParamLive = nullptr;
}

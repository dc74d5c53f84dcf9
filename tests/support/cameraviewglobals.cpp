// Camera-view globals for one test.
#include "cameraviewglobals.h"

#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"

CameraViewGlobals::CameraViewGlobals(int templates)
{
    SysParamLive = &param;
    param.slot[Slot::TemplatesKept] = templates;
    DetectCount = 2;
    CameraViewContext::SetCurrent(&context);
}

CameraViewGlobals::~CameraViewGlobals()
{
    CameraViewContext::SetCurrent(nullptr);
    SysParamLive = nullptr;
}

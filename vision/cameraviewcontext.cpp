// The process-wide camera-view context and its default.
#include "vision/cameraviewcontext.h"

#include "vision/cameraviewstate.h"

namespace {
CameraViewContext *currentContext = nullptr;

CameraViewState &DefaultState()
{
    static CameraViewState state;
    return state;
}
}  // namespace

CameraViewContext *CameraViewContext::Current()
{
    return currentContext ? currentContext : &DefaultState();
}

void CameraViewContext::SetCurrent(CameraViewContext *context)
{
    currentContext = context;
}

// The plant at rest of the process, for stations built without a plant.
#include "vision/stationcontext.h"

#include "vision/stationstate.h"

namespace {
StationContext *atRest = nullptr;

StationState &DefaultState()
{
    static StationState state;
    return state;
}
}  // namespace

StationContext *StationContext::AtRest()
{
    return atRest ? atRest : &DefaultState();
}

void StationContext::SetAtRest(StationContext *context)
{
    atRest = context;
}

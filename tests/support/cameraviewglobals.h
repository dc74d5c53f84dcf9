// The globals a camera view reads (the live record, the number of positions, the view context and the plant
// at rest of stations built without a plant), set for one test and cleared again however the test ends,
// so no later test meets a record that is gone.
#pragma once

#include "core/params/sysparam.h"
#include "vision/cameraviewstate.h"
#include "vision/stationstate.h"

class CameraViewGlobals
{
public:
    // Two positions in use and `templates` templates kept; everything else at the record's defaults.
    explicit CameraViewGlobals(int templates);
    ~CameraViewGlobals();
    CameraViewGlobals(const CameraViewGlobals &) = delete;
    CameraViewGlobals &operator=(const CameraViewGlobals &) = delete;

    SysParam param;
    CameraViewState context;
    StationState plant;
};

// The camera kinds a driver reports; the camera view treats bit 1 as thermal and kind 0 as simulated.
#pragma once

enum CAMERA_TYPE : int {
    CAMERA_SIMULATED = 0,
    CAMERA_VISIBLE = 1,
    CAMERA_THERMAL = 2,
};

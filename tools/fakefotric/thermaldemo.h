// Prepares a working folder for the monitor on the stand-in thermal camera: camera 1's cavity check
// gets a template of the camera's size and one rectangle temperature-alarm ROI over the mould, so each
// cycle reads the region's maximum into the Modbus temperature registers.
#pragma once

#include <QString>

// False, with the reason on standard error, when the folder lacks the factory set or cannot be written.
bool MakeThermalDemo(const QString &folder, int width, int height);

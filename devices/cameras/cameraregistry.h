// Camera enumeration and binding: every device found through the driver classes, ordered so the
// devices whose keys sit in the camera serial slots come first in slot order, opened into the camera
// list (a simulated pair when none opens), and the binding written back to SN.db.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

#include "core/system/globals.h"
#include "devices/cameras/camerainfo.h"

class CameraInterface;
class SysParam;

// Process-wide registry state; GUI thread only.
extern int CameraVendorMask;                              // driver classes to try
extern QList<CameraInfo> CameraInfoList;                  // every device, in binding order
extern QMap<QString, CameraInterface *> CameraDriverMap;  // identity string -> prototype (never opened)
extern QList<CameraInterface *> OpenedCameras;            // camera k is shown by camera view k
extern unsigned int CameraOrder[MaxCameras];              // view k is bound to serial slot CameraOrder[k]
extern bool CameraSimulation;                             // the simulated pair replaced the devices
// Receives the binding's operator-log lines ("Save SN ..."); the main window points it at its
// operator log. Unset, the lines go to the program log.
extern std::function<void(const QString &)> CameraOperatorLog;

// Fills CameraInfoList and CameraDriverMap from the drivers of CameraDriverList() whose bit is in
// CameraVendorMask, then orders the list by the camera serial slots.
void EnumerateCameras();

// Puts the devices whose key equals serial slot 0, 1, 2, ... first, in slot order; the others follow
// in their order. Keys compare as exact 8-bit text.
void OrderByCameraSerials(QList<CameraInfo> &devices);

// A new instance of the record's driver with the colour mode set and the device opened; null when
// the driver is unknown or the open failed (the instance is then not used).
CameraInterface *CreateAndOpenCamera(const CameraInfo &info, bool colour);

// Opens the first 8 devices of CameraInfoList in order into OpenedCameras (colour of camera m from
// the record's colour slot of m; grey without a record); when none opens, the two simulated cameras.
// Sets CameraCount and logs the binding.
QList<CameraInterface *> OpenCameras(const SysParam *record);

// Rewrites the 8 serial slots and their "serialNB%1" rows in SN.db (connection "dbT"): all "0" when
// reset is non-zero, else the key of each camera view's camera in the slot CameraOrder gives it.
void SaveCameraSerials(int reset);

// Forgets every device, prototype and opened camera (they are deleted) and restores the defaults;
// for tests that enumerate more than once in one process.
void ResetCameraRegistry();

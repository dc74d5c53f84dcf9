// The built-in list of camera driver classes.
#include "devices/cameras/cameradriver.h"

#include "devices/cameras/camerafotric.h"
#include "devices/cameras/do3thinkcamera.h"
#include "devices/cameras/hikcamera.h"
#include "devices/cameras/hikircamera.h"
#include "devices/cameras/mindcamera.h"

QList<CameraDriver> &CameraDriverList()
{
    // Enumeration order of the vendor drivers, each added here with its bit as it is built:
    // network thermal camera 0x10, Fotric thermal camera 0x100, MVCameraControl area camera 0x8,
    // MVCAMSDK area camera 0x4, Do3think area camera 0x200. The simulated camera is not listed:
    // it is only the fallback when nothing opens.
    static QList<CameraDriver> drivers = {
        {0x10, [] { return new HikIRCamera; }},
        {CameraFotric::VendorBit, [] { return static_cast<CameraInterface *>(new CameraFotric); }},
        {HikCamera::VendorBit, [] { return static_cast<CameraInterface *>(new HikCamera); }},
        {MindCamera::VendorBit, [] { return static_cast<CameraInterface *>(new MindCamera); }},
        {Do3thinkCamera::VendorBit, [] { return static_cast<CameraInterface *>(new Do3thinkCamera); }},
    };
    return drivers;
}

// The built-in list of camera driver classes.
#include "devices/cameras/cameradriver.h"

#include "devices/cameras/camerafotric.h"
#include "devices/cameras/do3thinkcamera.h"
#include "devices/cameras/hikcamera.h"
#include "devices/cameras/hikircamera.h"
#include "devices/cameras/mindcamera.h"

namespace {

// Enumeration order of the vendor drivers: network thermal camera, Fotric thermal camera,
// MVCameraControl area camera, MVCAMSDK area camera, Do3think area camera. The simulated camera is
// not listed: it is only the fallback when nothing opens.
QList<CameraDriver> BuiltInCameraDrivers()
{
    return {
        {HikIRCamera::VendorBit, [] { return static_cast<CameraInterface *>(new HikIRCamera); }},
        {CameraFotric::VendorBit, [] { return static_cast<CameraInterface *>(new CameraFotric); }},
        {HikCamera::VendorBit, [] { return static_cast<CameraInterface *>(new HikCamera); }},
        {MindCamera::VendorBit, [] { return static_cast<CameraInterface *>(new MindCamera); }},
        {Do3thinkCamera::VendorBit, [] { return static_cast<CameraInterface *>(new Do3thinkCamera); }},
    };
}

}  // namespace

QList<CameraDriver> &CameraDriverList()
{
    static QList<CameraDriver> drivers = BuiltInCameraDrivers();
    return drivers;
}

int AllCameraVendors()
{
    static const int mask = [] {
        int bits = 0;
        for (const CameraDriver &driver : BuiltInCameraDrivers())
            bits |= driver.vendorBit;
        return bits;
    }();
    return mask;
}

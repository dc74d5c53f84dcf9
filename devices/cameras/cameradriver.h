// The driver classes the camera registry enumerates through, kept in one list so the vendor drivers
// join it without changes to the registry and tests can put stand-in drivers in their place.
#pragma once

#include <QList>

#include <functional>

class CameraInterface;

struct CameraDriver
{
    int vendorBit = 0;                                  // bit of the class in CameraVendorMask
    std::function<CameraInterface *()> makePrototype;   // a new, unopened object of the class
};

// The driver classes in their fixed enumeration order (the order of the list). Tests may replace
// the entries before they enumerate.
QList<CameraDriver> &CameraDriverList();

// The bits of every built-in driver class, whatever a test put into CameraDriverList().
int AllCameraVendors();

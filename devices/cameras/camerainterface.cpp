// The abstract camera: only the device record belongs to it; everything else is the drivers'.
#include "devices/cameras/camerainterface.h"

CameraInterface::CameraInterface(const CameraInfo &info) : QObject(nullptr), cameraInfo_(info) {}

CameraInterface::~CameraInterface() = default;

CameraInfo CameraInterface::GetCameraInfo() { return cameraInfo_; }

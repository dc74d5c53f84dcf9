// Entry point of the mould monitor.
#include <QApplication>
#include <QMainWindow>

#include "core/globals.h"
#include "devices/cameras/cameraregistry.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Cameras: every device found, bound by serial number; the simulated pair when none opens.
    CameraVendorMask = AllCameraVendors;
    EnumerateCameras();
    OpenCameras(SysParamLive);
    QMainWindow window;
    window.showFullScreen();
    return app.exec();
}

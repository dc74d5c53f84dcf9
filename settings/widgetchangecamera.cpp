// Camera order dialog: starts with view k bound to serial slot k.
#include "settings/widgetchangecamera.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/system/globals.h"
#include "devices/cameras/cameraregistry.h"

WidgetChangeCamera::WidgetChangeCamera(QWidget *parent) : QWidget(parent)
{
    for (int k = 0; k < CameraCount && k < MaxCameras; ++k)
        CameraOrder[k] = static_cast<unsigned int>(k);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("相机顺序"), this), 1, Qt::AlignCenter);
    hide();
}

// The widgets the main window builds, held as a form's Ui class holds them: the window fills them in
// while it starts and hands them to its hosts, which show, hide and ask them for the screens; nothing
// outside the window reaches them. Qt's parents own them, but for the image picker and the temperature
// chart, top-level windows of their own, which the window deletes.
#pragma once

#include "core/system/globals.h"

class CameraWgtBox;
class CammerWidget;
class CustomIONameWidget;
class DottomDockWidget;
class DrawROIWidget;
class FloatSlider;
class HardwareConfigurationWidget;
class HelpWidget;
class ImagePickForm;
class InactivityTimers;
class MenuBtnWidget;
class TemperatureChartWidget;
class WidgetChangeCamera;
class WizardParaWidget;

struct WindowWidgets
{
    CameraWgtBox *cameraBox = nullptr;
    CammerWidget *cammerWidgets[MaxCameras] = {};  // camera view k shows camera k
    ImagePickForm *imagePicker = nullptr;
    MenuBtnWidget *menuBtn = nullptr;
    DrawROIWidget *drawROI = nullptr;  // the editor column of the side menu
    DottomDockWidget *bottomBar = nullptr;
    WizardParaWidget *wizardPara = nullptr;
    HelpWidget *helpWidget = nullptr;
    WidgetChangeCamera *changeCamera = nullptr;
    CustomIONameWidget *ioNameWidget = nullptr;
    HardwareConfigurationWidget *hardwareConfig = nullptr;
    FloatSlider *zoomSlider = nullptr;
    TemperatureChartWidget *temperatureChart = nullptr;  // made when first opened
    InactivityTimers *inactivity = nullptr;              // the logout and screen-off timers
};

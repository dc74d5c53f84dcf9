// Settings pushed to a camera and the forwarders of the settings screens.
#include "vision/engine/cameralink.h"

#include <QJsonObject>
#include <QVariant>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameratype.h"
#include "vision/record/cammersingleton.h"

namespace {
const SysParam &Record(bool working)
{
    return *(working ? SysParamEdit : SysParamLive);
}
}  // namespace

CameraLink::CameraLink(int cameraIndex, CameraInterface *cam) : camera(cam), slotIndex_(cameraIndex)
{
    const int kind = camera->GetCameraKind();
    colour_ = camera->IsColorMode();
    thermal_ = (kind & CAMERA_THERMAL) != 0;
    simulated_ = kind == CAMERA_SIMULATED;
}

void CameraLink::SetExposure(bool working)
{
    if (cameraOpen)
        camera->SetExposure(Record(working).slot[Slot::Exposure0 + slotIndex_]);
}

void CameraLink::SetGain(bool working)
{
    if (cameraOpen)
        camera->SetGain(Record(working).slot[Slot::Gain0 + slotIndex_]);
}

void CameraLink::SetSharpness(bool working)
{
    if (cameraOpen)
        camera->SetSharpness(Record(working).slot[Slot::Sharpness0 + slotIndex_]);
}

void CameraLink::SetContrast(bool working)
{
    if (cameraOpen)
        camera->SetContrast(Record(working).slot[Slot::Contrast0 + slotIndex_]);
}

void CameraLink::SetGamma(bool working)
{
    if (cameraOpen)
        camera->SetGamma(Record(working).slot[Slot::Gamma0 + slotIndex_]);
}

void CameraLink::SetMirror(bool working)
{
    if (!cameraOpen)
        return;
    const SysParam &p = Record(working);
    camera->SetMirror(p.slot[Slot::MirrorHorizontal0 + slotIndex_] != 0,
                      p.slot[Slot::MirrorVertical0 + slotIndex_] != 0);
}

void CameraLink::SetAutoWDR(bool working)
{
    if (cameraOpen)
        camera->SetAutoWDR(Record(working).slot[Slot::AutoWideDynamic] != 0);
}

void CameraLink::SetTriggerMode(int on)
{
    if (!cameraOpen)
        return;
    triggerOn_ = on != 0;
    camera->SetTriggerMode(on != 0);
}

void CameraLink::SetFrameRate()
{
    if (!cameraOpen)
        return;
    grabbing = false;
    camera->StopGrabbing();
    camera->SetFrameRate(SysParamLive->slot[Slot::FrameRateIndex]);
    if (!cameraOpen)
        return;
    grabbing = true;
    camera->StartGrabbing();
}

void CameraLink::WhiteBalanceOnce()
{
    if (cameraOpen && colour_)
        camera->WhiteBalanceOnce();
}

void CameraLink::LoadUserSet()
{
    // A closed camera has no stored settings to give; the screen keeps the record's values.
    if (cameraOpen && SysParamEdit)
        camera->LoadUserSet(SysParamEdit, slotIndex_);
}

void CameraLink::ApplyCameraParams()
{
    // Each step again checks that the camera is open: a driver call may close it on a lost device.
    if (!cameraOpen)
        return;
    const SysParam &p = *SysParamLive;
    const int c = slotIndex_;
    triggerOn_ = false;
    camera->SetTriggerMode(false);
    if (!cameraOpen)
        return;
    camera->SetExposure(p.slot[Slot::Exposure0 + c]);
    camera->SetGain(p.slot[Slot::Gain0 + c]);
    camera->SetContrast(p.slot[Slot::Contrast0 + c]);
    camera->SetSharpness(p.slot[Slot::Sharpness0 + c]);
    camera->SetGamma(p.slot[Slot::Gamma0 + c]);
    if (!cameraOpen)
        return;
    camera->SetAutoWDR(p.slot[Slot::AutoWideDynamic] != 0);
    camera->SetAutoExp(p.slot[Slot::AutoExposure] != 0);
    if (!cameraOpen)
        return;
    grabbing = false;
    camera->StopGrabbing();
    camera->SetFrameRate(p.slot[Slot::FrameRateIndex]);
    if (!cameraOpen)
        return;
    grabbing = true;
    camera->StartGrabbing();
    if (!cameraOpen)
        return;
    camera->SetMirror(p.slot[Slot::MirrorHorizontal0 + c] != 0, p.slot[Slot::MirrorVertical0 + c] != 0);
}

void CameraLink::CloseCamera()
{
    if (!cameraOpen)
        return;
    camera->CloseCamera();
    cameraOpen = false;
}

bool CameraLink::OpenCameraAgain()
{
    if (cameraOpen)
        return true;
    if (!camera->OpenCamera())
        return false;
    cameraOpen = true;
    // Also starts grabbing.
    ApplyCameraParams();
    return cameraOpen;
}

void CameraLink::StopGrab()
{
    if (!cameraOpen)
        return;
    grabbing = false;
    camera->StopGrabbing();
}

void CameraLink::SendTemperatureRegions(CammerSingleton *record)
{
    if (cameraOpen && thermal_)
        camera->SetTemperatureRegions(QVariant::fromValue(record), 0);
}

int CameraLink::TemperatureOf(int position, int roi, bool *measured)
{
    if (measured)
        *measured = true;
    if (!cameraOpen) {
        if (measured)
            *measured = !thermal_;
        return 0;
    }
    const QJsonObject request{{"detect", position}, {"funcNO", roi}};
    QVariant result(0);
    camera->GetTemperature(QVariant(request), result, 0);
    // A thermal camera empties the result when it could not measure.
    if (!result.isValid()) {
        if (measured)
            *measured = false;
        return 0;
    }
    return result.toInt();
}

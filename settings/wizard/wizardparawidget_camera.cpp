// Settings wizard: the camera page, its camera choice, one-key exposure, simple mode and restored defaults.
#include "settings/wizard/wizardparawidget.h"

#include <QJsonObject>
#include <QSignalBlocker>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/settingshost.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/wizard/wizardcameratuning.h"
#include "vision/engine/cameralink.h"
#include "widgets/colorbutton.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"

void WizardParaWidget::CameraValueChanged(int base, int value)
{
    SysParamEdit->slot[base + camera_] = value;
    CameraLink *view = SettingsHost::Instance()->CameraView(camera_);
    if (!view)
        return;
    switch (base) {
    case Slot::Exposure0: view->SetExposure(true); break;
    case Slot::Gain0: view->SetGain(true); break;
    case Slot::Sharpness0: view->SetSharpness(true); break;
    case Slot::Contrast0: view->SetContrast(true); break;
    case Slot::Gamma0: view->SetGamma(true); break;
    default: break;
    }
}

void WizardParaWidget::ShowCameraValues()
{
    // The fields show the new camera's values and the camera gets them as stored: a value outside a
    // field's range is shown clamped but rewritten only when the operator changes it.
    for (FieldEntry &f : fields_) {
        if (!f.perCamera)
            continue;
        const QSignalBlocker blocker(f.box);
        f.box->setValue(SysParamEdit->slot[f.slot + camera_]);
    }
    if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_)) {
        view->SetExposure(true);
        view->SetGain(true);
        view->SetSharpness(true);
        view->SetContrast(true);
        view->SetGamma(true);
    }
}

void WizardParaWidget::SlotChangeCamera()
{
    if (CameraCount <= 1)
        return;
    SettingsHost *host = SettingsHost::Instance();
    camera_ = WizardCameraTuning::NextCamera(camera_, CameraCount);
    FitCameraHeading();
    host->SetSelectedCamera(camera_);
    host->ChangeCammer();
    ShowCameraValues();
    update();
}

void WizardParaWidget::SlotAutoExposeTime()
{
    exposureTimer_->start(WizardCameraTuning::AutoExposureMs);
    SettingsHost::Instance()->AutoExposure(camera_, true);
}

void WizardParaWidget::SlotAutoExposeTimeTimeout()
{
    exposureTimer_->stop();
    const QJsonObject settled = SettingsHost::Instance()->AutoExposure(camera_, false);
    WizardCameraTuning::ReadBack(settled, *SysParamEdit, camera_);
    field(PageCamera, Slot::Exposure0)->setValue(SysParamEdit->slot[Slot::Exposure0 + camera_]);
    field(PageCamera, Slot::Gain0)->setValue(SysParamEdit->slot[Slot::Gain0 + camera_]);
    update();
}

void WizardParaWidget::SlotChangeShowMode()
{
    simple_ = simple_ ? 0 : 1;
    showMode_->setText(TextRow(simple_ ? 299 : 300));
    if (simple_) {
        SettingsHost::Instance()->SetSelectedCamera(camera_);
        SettingsHost::Instance()->ChangeCammer();
    }
    DoChangePage();
    if (parentWidget())
        parentWidget()->update();
}

void WizardParaWidget::SlotTuneCamera()
{
    hide();
    SettingsHost::Instance()->ShowCameraOrder();
}

void WizardParaWidget::SlotRestoreDefaultSettings()
{
    if (!SettingsMaintenance::Ask(TextRow(527)))
        return;
    if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_))
        view->LoadUserSet();
    // The camera's own values go through the handlers as typed ones do.
    for (FieldEntry &f : fields_) {
        if (f.perCamera)
            f.box->setValue(SysParamEdit->slot[f.slot + camera_]);
    }
    field(PageCamera, Slot::FrameRateIndex)->setValue(SysParamEdit->slot[Slot::FrameRateIndex]);
}

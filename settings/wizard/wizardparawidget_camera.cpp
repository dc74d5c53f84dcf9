// Settings wizard: the camera page, its values written and sent as they change, its camera choice, one-key
// exposure, simple mode and restored defaults.
#include "settings/wizard/wizardparawidget.h"

#include <QJsonObject>
#include <QSignalBlocker>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/dialog/settingrows.h"
#include "settings/settingshost.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/wizard/wizardcameratuning.h"
#include "vision/engine/cameralink.h"
#include "widgets/colorbutton.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"

// Keeps three things in step for the current camera: the fields, the working record and the camera
// itself. ValueRow decides which slot a field stands for, and the handler, the display and the
// restore all go through it, so a thermal camera's redirected setting is read and written in one
// place. An edit goes to the record first and then to the camera; a camera change goes the other
// way, from record to fields, and then sends the stored values. A row without a thermal slot, or
// whose thermal slot has no row, stands for itself.
const SettingRow &WizardParaWidget::ValueRow(const SettingRow &row) const
{
    if (row.thermalSlot == SettingRow::NoSlot || !SettingsHost::Instance()->CameraIsThermal(camera_))
        return row;
    const SettingRow *other = SettingRows::Find(row.thermalSlot);
    return other ? *other : row;
}

void WizardParaWidget::CameraValueChanged(const SettingRow &row, int value)
{
    const SettingRow &target = ValueRow(row);
    // Per-camera values lie in consecutive slots from the row's base: with camera_ at 2, exposure
    // goes to Slot::Exposure0 + 2.
    SysParamEdit->slot[target.slot + camera_] = value;
    // Another field that shows the same slot follows it.
    for (const SettingRow *other : controls_[PageCamera].builtRows()) {
        // Compares resolved slots, not the rows' own, because two different rows can lead to the
        // same slot on a thermal camera.
        if (other != &row && other->perCamera && other->control == SettingRow::Control::Field
            && ValueRow(*other).slot == target.slot) {
            // Without the blocker, updating the second field could run its handler and write the
            // value again, possibly clamped to that field's range.
            const QSignalBlocker blocker(field(PageCamera, other->slot));
            field(PageCamera, other->slot)->setValue(value);
        }
    }
    // The record is already written here, so the edit is kept even when the camera has no view.
    // The push follows the resolved row, so a redirected value is sent as the setting it really
    // is.
    if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_))
        SettingControls::Push(view, target.push);
}

void WizardParaWidget::ShowCameraFields()
{
    for (const SettingRow *row : controls_[PageCamera].builtRows()) {
        if (!row->perCamera || row->control != SettingRow::Control::Field)
            continue;
        EditBox *box = field(PageCamera, row->slot);
        const QSignalBlocker blocker(box);
        box->setValue(SysParamEdit->slot[ValueRow(*row).slot + camera_]);
    }
}

void WizardParaWidget::ShowCameraValues()
{
    // The fields show the new camera's values and the camera gets them as stored: a value outside a
    // field's range is shown clamped but rewritten only when the operator changes it.
    ShowCameraFields();
    // The fields were filled with their signals blocked, so no handler has sent anything and the
    // settings are sent explicitly.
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
    // camera_ must change first: the heading, the slot offsets and the thermal test below all read
    // it.
    camera_ = WizardCameraTuning::NextCamera(camera_, CameraCount);
    PlaceCameraHeading();
    host->SetSelectedCamera(camera_);
    host->ChangeCammer();
    ShowCameraValues();
    // On another page this call would make camera controls visible there; DoChangePage does it
    // when the camera page is opened.
    if (page_ == PageCamera)
        ShowCameraControls();  // the fields of the new camera's kind
    update();
}

void WizardParaWidget::SlotAutoExposeTime()
{
    // Pressing again during a run restarts the full wait. Hiding the wizard ends the run early
    // without reading values back.
    exposureTimer_->start(WizardCameraTuning::AutoExposureMs);
    SettingsHost::Instance()->AutoExposure(camera_, true);
}

void WizardParaWidget::SlotAutoExposeTimeTimeout()
{
    // A QTimer repeats by default, so without the stop this handler would run again after each
    // interval.
    exposureTimer_->stop();
    const QJsonObject settled = SettingsHost::Instance()->AutoExposure(camera_, false);
    // The settled values must be in the working record before the two fields are set from it.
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
    // paintEvent draws no background in the simple display, so what the parent paints behind the
    // wizard has to be refreshed on each switch.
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
    for (const SettingRow *row : controls_[PageCamera].builtRows()) {
        if (row->perCamera && row->control == SettingRow::Control::Field)
            field(PageCamera, row->slot)->setValue(SysParamEdit->slot[ValueRow(*row).slot + camera_]);
    }
    // The frame rate is read without the camera offset, as one value shared by the cameras, so the
    // loop over per-camera slots does not suit it.
    field(PageCamera, Slot::FrameRateIndex)->setValue(SysParamEdit->slot[Slot::FrameRateIndex]);
}

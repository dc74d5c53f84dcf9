// Settings wizard: filling the pages from the working record, storing them back, and applying on Confirm.
#include "settings/wizard/wizardparawidget.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/dialog/settingsapply.h"
#include "settings/dialog/settingschangeline.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/wizard/wizardapply.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"

void WizardParaWidget::LoadFromRecord()
{
    if (!SysParamEdit)
        return;
    const SysParam &r = *SysParamEdit;
    camera_ = 0;
    FitCameraHeading();
    simple_ = 0;
    showMode_->setText(TextRow(300));
    // Filling shows the stored values and writes nothing: a value outside a field's range is shown clamped
    // but goes back only when the operator changes it.
    for (FieldEntry &f : fields_) {
        const bool blocked = f.box->blockSignals(true);
        f.box->setValue(r.slot[SlotOf(f.slot, f.perCamera)]);
        f.loaded = f.box->value();
        f.box->blockSignals(blocked);
    }
    for (SwitchEntry &s : switches_) {
        const bool blocked = s.box->blockSignals(true);
        if (s.slot == SaveAllSlot)
            s.box->setChecked(SettingsHost::Instance()->SaveAllAsTestImages());
        else if (s.slot == Slot::MotionCorrection)
            s.box->setChecked(r.slot[s.slot] != -1);
        else
            s.box->setChecked(r.slot[SlotOf(s.slot, s.perCamera)] != 0);
        s.loaded = s.box->isChecked();
        s.box->blockSignals(blocked);
    }
    for (ComboEntry &c : combos_) {
        const bool blocked = c.box->blockSignals(true);
        SettingsLayout::SelectValue(c.box, r.slot[c.slot]);
        c.loaded = c.box->currentIndex();
        c.box->blockSignals(blocked);
    }
    const bool blocked = language_->blockSignals(true);
    language_->setCurrentIndex(LanguageIndex);
    language_->blockSignals(blocked);
    oldPassword_->clear();
    password_->clear();
    confirm_->clear();
    groups_->ParaGroupUpdateList();
    if (SysParamLive) {
        const QSignalBlocker blockGroups(groups_->list());
        groups_->list()->setCurrentIndex(SysParamLive->slot[Slot::GroupIndex]);
    }
    groups_->nameField()->setText(groups_->list()->currentText());
    DoChangePage();
}

void WizardParaWidget::StoreToRecord()
{
    if (!SysParamEdit)
        return;
    SysParam &r = *SysParamEdit;
    for (const FieldEntry &f : fields_) {
        // Camera values went in as they changed; the rest only when the operator changed them.
        if (!f.perCamera && f.box->value() != f.loaded)
            r.slot[f.slot] = f.box->value();
    }
    for (const SwitchEntry &s : switches_) {
        const bool on = s.box->isChecked();
        if (on == s.loaded || s.perCamera)
            continue;
        if (s.slot == SaveAllSlot)
            SettingsHost::Instance()->SetSaveAllAsTestImages(on);
        else if (s.slot == Slot::MotionCorrection)
            r.slot[s.slot] = on ? 0 : -1;
        else
            r.slot[s.slot] = on ? 1 : 0;
    }
    for (const ComboEntry &c : combos_) {
        if (c.box->currentIndex() != c.loaded)
            r.slot[c.slot] = c.box->currentData().toInt();
    }
}

void WizardParaWidget::accept()
{
    SettingsHost *host = SettingsHost::Instance();
    if (!SysParamLive || !SysParamEdit) {
        hide();
        return;
    }
    // The wizard changes service settings: its Confirm asks for the service level as its door did.
    if (!host->CheckServicePermission())
        return;
    host->SetAccessLevel(WizardApply::LoweredAccessLevel(host->AccessLevel(), *SysParamLive));
    StoreToRecord();
    // Normalising an untouched record would count as an edit; only an edited record is normalised.
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit))
        WizardApply::Normalise(*SysParamEdit);
    if (WizardApply::AlgorithmsOff(*SysParamEdit)) {
        SettingsMaintenance::Warn(TextRow(232));
        return;
    }
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit)) {
        if (SettingsMaintenance::Ask(TextRow(234))) {
            const SysParam old = *SysParamLive;
            const QString line = SettingsChangeLine::Build(old, *SysParamEdit);
            const int side = SettingsApply::DeriveSlots(*SysParamEdit);
            if (side >= 0)
                host->SetMouldSide(side);
            *SysParamLive = *SysParamEdit;
            if (old.slot[Slot::ScreenOffSeconds] != SysParamLive->slot[Slot::ScreenOffSeconds]
                || old.slot[Slot::LogoutSeconds] != SysParamLive->slot[Slot::LogoutSeconds])
                host->ApplyInactivityTimes();
            if (SettingsMaintenance::SaveLiveRecord())
                host->InsertRecord(line);
            for (const WizardApply::FollowUp &work : WizardApply::FollowUps(old, *SysParamLive, CameraCount, DetectCount)) {
                switch (work.work) {
                case WizardApply::Work::TriggerModeOff:
                    if (CameraLink *view = host->CameraView(work.camera))
                        view->SetTriggerMode(0);
                    break;
                case WizardApply::Work::FrameRate: host->ApplyFrameRate(); break;
                case WizardApply::Work::InitLocate: host->InitLocate(work.camera, work.position); break;
                case WizardApply::Work::InitRegister: host->InitRegister(work.camera, work.position); break;
                case WizardApply::Work::CopyCavity: host->CopyCavityParams(work.camera); break;
                case WizardApply::Work::Train: host->Train(work.camera, work.position); break;
                }
            }
            for (int row : WizardApply::RestartNotes(old, *SysParamLive))
                SettingsMaintenance::Warn(TextRow(row));
        } else {
            for (const WizardApply::Push &push : WizardApply::DeclinedPushes(*SysParamLive, *SysParamEdit, CameraCount)) {
                CameraLink *view = host->CameraView(push.camera);
                if (!view)
                    continue;
                switch (push.setting) {
                case WizardApply::Setting::Exposure: view->SetExposure(false); break;
                case WizardApply::Setting::Gain: view->SetGain(false); break;
                case WizardApply::Setting::Sharpness: view->SetSharpness(false); break;
                case WizardApply::Setting::Contrast: view->SetContrast(false); break;
                case WizardApply::Setting::Gamma: view->SetGamma(false); break;
                case WizardApply::Setting::AutoWdr: view->SetAutoWDR(false); break;
                }
            }
            *SysParamEdit = *SysParamLive;
        }
    }
    hide();
    host->RepaintCameras();
}

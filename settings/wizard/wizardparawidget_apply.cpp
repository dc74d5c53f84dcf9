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

// Moves settings between the working record SysParamEdit and the page controls, and on Confirm
// decides whether the edits reach SysParamLive. The fill runs from showEvent, so each showing
// starts at camera 0 in the full display, with the password fields empty. Confirm first collects
// the changed controls, then compares the two records, and only a difference leads to the
// question. Accepting copies the working record over the live one and starts the work that the
// changes call for; declining sends camera settings again and copies the live record back.
void WizardParaWidget::LoadFromRecord()
{
    if (!SysParamEdit)
        return;
    const SysParam &r = *SysParamEdit;
    camera_ = 0;
    PlaceCameraHeading();
    simple_ = 0;
    showMode_->setText(TextRow(300));
    // Filling shows the stored values and writes nothing: a value outside a field's range is shown clamped
    // but goes back only when the operator changes it.
    for (SettingControls &page : controls_)
        page.Fill(r, camera_);
    // Runs after the general fill because that reads each row's own slot, while a thermal camera
    // may keep the value in another one.
    ShowCameraFields();
    // Signals stay off so that showing the current language does not count as the operator
    // choosing one.
    const bool blocked = language_->blockSignals(true);
    language_->setCurrentIndex(LanguageIndex);
    language_->blockSignals(blocked);
    oldPassword_->clear();
    password_->clear();
    confirm_->clear();
    groups_->ParaGroupUpdateList();
    // The selected group comes from the live record, not the working one, and the list must be
    // refilled before an index can be chosen in it.
    if (SysParamLive) {
        const QSignalBlocker blockGroups(groups_->list());
        groups_->list()->setCurrentIndex(SysParamLive->slot[Slot::GroupIndex]);
    }
    groups_->nameField()->setText(groups_->list()->currentText());
    // Comes last, since page visibility depends on simple_ and on the switches that were just
    // filled.
    DoChangePage();
}

void WizardParaWidget::StoreToRecord()
{
    if (!SysParamEdit)
        return;
    // Camera values went in as they changed; the rest only when the operator changed them.
    for (const SettingControls &page : controls_)
        page.StoreChanged(*SysParamEdit);
}

// Leaves the wizard open when permission is refused or the algorithm check fails; every other path
// ends in hide().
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
    // Returning here keeps the edits in the working record and the wizard on screen, so the
    // operator can correct them and confirm again.
    if (WizardApply::AlgorithmsOff(*SysParamEdit)) {
        SettingsMaintenance::Warn(TextRow(232));
        return;
    }
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit)) {
        if (SettingsMaintenance::Ask(TextRow(234))) {
            // This copy must be taken before the live record is overwritten: the change line, the
            // inactivity check, the follow-ups and the restart notes all compare against it.
            const SysParam old = *SysParamLive;
            const QString line = SettingsChangeLine::Build(old, *SysParamEdit,
                [host](int c) { return host->CameraIsThermal(c); });
            // Runs after the change line is built and before the copy, so derived slots reach the
            // live record but not the line. A negative result leaves the host's mould side as it
            // is.
            const int side = SettingsApply::DeriveSlots(*SysParamEdit);
            if (side >= 0)
                host->SetMouldSide(side);
            *SysParamLive = *SysParamEdit;
            if (old.slot[Slot::ScreenOffSeconds] != SysParamLive->slot[Slot::ScreenOffSeconds]
                || old.slot[Slot::LogoutSeconds] != SysParamLive->slot[Slot::LogoutSeconds])
                host->ApplyInactivityTimes();
            // The change line is recorded only if the save succeeds, whereas the follow-up work
            // below runs either way, because the live record in memory has already changed.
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
            // Camera values were sent while they were being edited, so declining has to deal with
            // the cameras too. The list is made from the difference between the records and must
            // be built before the working record is restored.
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
    // Hiding also triggers hideEvent, which ends a running one-key exposure and returns to the
    // system page.
    hide();
    host->RepaintCameras();
}

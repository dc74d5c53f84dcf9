// Main window: detection start, stop and retraining as the operator asks for them.
#include "mainwindow/mojuwizard.h"

#include "plant/cycle/detectionrules.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameraregistry.h"
#include "roieditor/drawroiwidget.h"
#include "settings/io/customionamewidget.h"
#include "settings/dialog/widgetchangecamera.h"
#include "settings/wizard/wizardparawidget.h"
#include "widgets/inputbox.h"

// ---- Detection start and stop ----

bool MoJuWizard::SettingsOrEditorShown() const
{
    // Both pointers are null until start-up has built the widgets, hence the null tests. The
    // editor is a page of the side-menu stack, so it counts as shown while that page is the
    // current one.
    return (ui_.wizardPara && ui_.wizardPara->isVisible()) || (ui_.drawROI && ui_.drawROI->isVisible());
}

bool MoJuWizard::ScreenBlocksOpening() const
{
    return SettingsOrEditorShown() || (ui_.changeCamera && ui_.changeCamera->isVisible()) ||
           (ui_.ioNameWidget && ui_.ioNameWidget->isVisible());
}

void MoJuWizard::SlotStartStop()
{
    if (SettingsOrEditorShown() || plant_->State().viewMode == CycleState::ViewNg)
        return;
    const bool starting = plant_->State().detectionState == CycleState::DetectStopped;
    // A start is refused while the plant is held without a usable record; the box explaining the
    // hold comes up again instead.
    if (starting && plant_->HeldWithoutRecord()) {
        ShowUnusableRecord();
        return;
    }
    if (starting) {
        plant_->StartDetectByOperator(tr("手动设置开始检测"));
    } else {
        if (DetectionRules::StopAccess(*SysParamLive) == DetectionRules::StopCheck::Permission) {
            if (CheckPermission() == 0)
                return;
        } else {
            inputbox box(1, nullptr);
            // An accepted box is not enough: an access level still at 0 also ends the stop
            // request.
            if (box.exec() != QDialog::Accepted || accessLevel_ == 0)
                return;
        }
        if (!Confirm(tr("确定要停止检测吗？")))
            return;
        // The boxes above run their own event loops, so the settings or the editor may have opened
        // since the first test.
        if (SettingsOrEditorShown())
            return;
        plant_->StopDetectByOperator(tr("手动设置停止检测"));
    }
    update();
}

void MoJuWizard::SlotReTrain()
{
    if (ScreenBlocksOpening())
        return;
    if (plant_->HeldWithoutRecord()) {
        ShowUnusableRecord();
        return;
    }
    if (CheckPermission() == 0)
        return;
    // Evaluated left to right: the screen and view tests run after the box has closed and so see
    // the state at that moment.
    if (!Confirm(TextRow(137)) || SettingsOrEditorShown() || plant_->State().viewMode == CycleState::ViewNg)
        return;
    plant_->StartReSampling([this] { ui_.drawROI->SlotTempDeleteAll(); });
    SaveCameraSerials(0);
    update();
}

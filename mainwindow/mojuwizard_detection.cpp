// Main window: detection start, stop and retraining as the operator asks for them.
#include "mainwindow/mojuwizard.h"

#include "plant/cycle/detectionrules.h"
#include "plant/cycle/machinecycle.h"
#include "plant/cycle/modbusregistermap.h"
#include "mainwindow/dottomdockwidget.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "roieditor/drawroiwidget.h"
#include "settings/io/customionamewidget.h"
#include "settings/dialog/widgetchangecamera.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerastation.h"
#include "vision/view/cammerwidget.h"
#include "widgets/inputbox.h"
#include "widgets/warnbox.h"

// ---- Detection start and stop ----

bool MoJuWizard::SettingsOrEditorShown() const
{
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
    QString text;
    const bool starting = plant_->State().detectionState == CycleState::DetectStopped;
    if (starting && plant_->HeldWithoutRecord()) {
        ShowUnusableRecord();
        return;
    }
    if (starting) {
        plant_->registerMap()->SetRunning(true);
        plant_->StartDetectHoldingClose();
        text = tr("手动设置开始检测");
    } else {
        if (DetectionRules::StopAccess(*SysParamLive) == DetectionRules::StopCheck::Permission) {
            if (CheckPermission() == 0)
                return;
        } else {
            inputbox box(1, nullptr);
            if (box.exec() != QDialog::Accepted || accessLevel_ == 0)
                return;
        }
        if (!Confirm(tr("确定要停止检测吗？")))
            return;
        if (SettingsOrEditorShown())
            return;
        plant_->registerMap()->SetRunning(false);
        plant_->StopDetect();
        text = tr("手动设置停止检测");
    }
    plant_->InsertRecord(text);
    for (const auto &led : DetectionRules::StartStopLeds(starting))
        SetLed(led.first, led.second);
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
    if (!Confirm(TextRow(137)) || SettingsOrEditorShown() || plant_->State().viewMode == CycleState::ViewNg)
        return;
    plant_->ShowNormalView();
    for (int c = 0; c < CameraCount; ++c) {
        CameraStation *station = plant_->Station(c);
        if (!station)
            continue;
        station->overallOk = true;
        for (bool &ok : station->roiOk)
            ok = true;
    }
    if (plant_->State().detectionState == CycleState::DetectStopped) {
        plant_->StartDetect();
        if (DetectionRules::StartHoldsClose(*SysParamLive))
            plant_->controlPort->SetOutput(CycleState::OutputClose, true);
        plant_->controlPort->PublishOutputs();
        SetLed(Led::StopRed, Led::Dark);
    }
    plant_->SetDetectionState(CycleState::DetectTraining);
    ui_.drawROI->SlotTempDeleteAll();
    for (int c = 0; c < CameraCount; ++c) {
        CammerWidget *view = ui_.cammerWidgets[c];
        if (!view)
            continue;
        for (int p = 0; p < DetectCount && p < view->station.positions; ++p) {
            view->station.trainingPending[p] = Live(Slot::PositionEnabled0 + p) != 0;
            view->station.ignoreMask[p].setTo(0);
            view->SaveIgnoreMask(p);
        }
    }
    plant_->InsertRecord(TextRow(139));
    SaveCameraSerials(0);
    update();
}

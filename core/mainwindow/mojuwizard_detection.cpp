// Main window: detection start, stop and retraining as the operator asks for them, and shutdown support.
#include "core/mainwindow/mojuwizard.h"

#include "core/cycle/detectionrules.h"
#include "core/cycle/machinecycle.h"
#include "core/cycle/modbusregistermap.h"
#include "core/mainwindow/dottomdockwidget.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/plant/databaseflush.h"
#include "core/system/boardhelpers.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "roieditor/drawroiwidget.h"
#include "settings/io/customionamewidget.h"
#include "settings/dialog/widgetchangecamera.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/cammerwidget.h"
#include "widgets/inputbox.h"
#include "widgets/warnbox.h"

// ---- Detection start and stop ----

namespace {
// Flushes the databases, then runs `action`; when it fails the databases are open again and the operator
// is told `failure`.
bool FlushThen(MoJuWizard &window, bool (*action)(ParameterManager *, OperatorLog *), OperatorLog *log,
               const QString &failure)
{
    window.FLushAll();
    if (action(ParameterManager::instance(), log))
        return true;
    Warnbox::ShowModal(failure);
    return false;
}
}  // namespace

// Publishes only when the rules ask for the close output to be held; otherwise no output is
// touched here. Detection is already started by the time the output goes on.
void MoJuWizard::StartDetectHoldingClose()
{
    plant_->StartDetect();
    if (DetectionRules::StartHoldsClose(*SysParamLive)) {
        controlPort->SetOutput(DetectionRules::OutputClose, true);
        controlPort->PublishOutputs();
    }
}

// Either pointer may still be null, so each is tested before its visibility. SlotStartStop and
// SlotReTrain call this again after their confirmation, not just on entry.
bool MoJuWizard::SettingsOrEditorShown() const
{
    return (wizardPara && wizardPara->isVisible()) || (drawROI && drawROI->isVisible());
}

// Wider than SettingsOrEditorShown: the camera change and IO name screens hold back retraining,
// but not a manual start or stop.
bool MoJuWizard::ScreenBlocksOpening() const
{
    return SettingsOrEditorShown() || (changeCamera && changeCamera->isVisible()) ||
           (ioNameWidget && ioNameWidget->isVisible());
}

void MoJuWizard::SlotStartStop()
{
    if (SettingsOrEditorShown() || plant_->viewMode == CycleState::ViewNg)
        return;
    QString text;
    // Read once, before StartDetect or StopDetect runs, because the LED choice at the end still
    // needs the direction taken. Any state other than DetectStopped, training included, counts as
    // a request to stop.
    const bool starting = plant_->detectionState == CycleState::DetectStopped;
    if (starting) {
        registerMap_->SetRunning(true);
        StartDetectHoldingClose();
        text = tr("手动设置开始检测");
    } else {
        // Stopping is guarded in one of two ways: the permission check must return non-zero, or
        // the input box must be accepted with a non-zero accessLevel. Starting asks for neither.
        if (DetectionRules::StopAccess(*SysParamLive) == DetectionRules::StopCheck::Permission) {
            if (CheckPermission() == 0)
                return;
        } else {
            inputbox box(1, nullptr);
            if (box.exec() != QDialog::Accepted || accessLevel == 0)
                return;
        }
        if (!Confirm(tr("确定要停止检测吗？")))
            return;
        // The confirmation waits on the operator, and a settings screen or the editor may have
        // come up meanwhile, so the entry test is repeated before anything changes.
        if (SettingsOrEditorShown())
            return;
        registerMap_->SetRunning(false);
        plant_->StopDetect();
        text = tr("手动设置停止检测");
    }
    // Reached only after a real start or stop; a refused or cancelled request returns earlier and
    // leaves no record.
    InsertRecord(text);
    for (const auto &led : DetectionRules::StartStopLeds(starting))
        SetLed(led.first, led.second);
    update();
}

void MoJuWizard::BackTrain()
{
    const DetectionRules::BackTrainOutputs outputs = DetectionRules::BackTrainOutputsFor(*SysParamLive);
    // Both outputs go out in one publish. With change true and ejectorOn false, close goes off and
    // the ejector keeps its level; with change false, ejectorOn is not looked at.
    if (outputs.change) {
        controlPort->SetOutput(DetectionRules::OutputClose, false);
        if (outputs.ejectorOn)
            controlPort->SetOutput(DetectionRules::OutputEjector, true);
        controlPort->PublishOutputs();
    }
    plant_->SetDetectionState(CycleState::DetectRunning);
    plant_->cycle()->CheckNG(true);
    plant_->displayState = 2;
    plant_->retrainAll = true;
}

void MoJuWizard::SlotReTrain()
{
    if (ScreenBlocksOpening())
        return;
    if (CheckPermission() == 0)
        return;
    // The order matters: the screen and view tests come after the confirmation, so they judge the
    // state at the moment the operator agrees.
    if (!Confirm(TextRow(137)) || SettingsOrEditorShown() || plant_->viewMode == CycleState::ViewNg)
        return;
    plant_->viewMode = CycleState::ViewNormal;
    for (int c = 0; c < CameraCount; ++c) {
        if (!cammerWidgets[c])
            continue;
        // Earlier verdicts are reset to OK, overall and per region, so a previous NG result does
        // not carry into the new training.
        cammerWidgets[c]->overallOk = true;
        for (bool &ok : cammerWidgets[c]->roiOk)
            ok = true;
    }
    // Retraining also works from a standstill: detection is started first, and outputs are
    // published whether or not close is held. When it is already running, this block is skipped.
    if (plant_->detectionState == CycleState::DetectStopped) {
        plant_->StartDetect();
        if (DetectionRules::StartHoldsClose(*SysParamLive))
            controlPort->SetOutput(DetectionRules::OutputClose, true);
        controlPort->PublishOutputs();
        SetLed(3, 1);
    }
    // Set after the possible StartDetect, so training is the state that remains.
    plant_->SetDetectionState(CycleState::DetectTraining);
    drawROI->SlotTempDeleteAll();
    for (int c = 0; c < CameraCount; ++c) {
        CammerWidget *view = cammerWidgets[c];
        if (!view)
            continue;
        // Bounded by both limits: if DetectCount were 4 and a view had 2 positions, only 0 and 1
        // would be visited. Disabled positions are not marked for training, yet their masks are
        // cleared too.
        for (int p = 0; p < DetectCount && p < view->positions; ++p) {
            view->trainingPending[p] = Live(Slot::PositionEnabled0 + p) != 0;
            // Cleared before saving, so the stored mask is the empty one.
            view->ignoreMask[p].setTo(0);
            view->SaveIgnoreMask(p);
        }
    }
    InsertRecord(TextRow(139));
    SaveCameraSerials(0);
    update();
}

void MoJuWizard::DetectionStateChanged()
{
    if (bottomBar)
        bottomBar->SyncRunning();
}

// ---- Shutdown support ----

void MoJuWizard::FLushAll()
{
    FlushDatabases(ParameterManager::instance(), operatorLog_.get());
}

bool MoJuWizard::RebootMachine()
{
    return FlushThen(*this, RebootAfterFlush, operatorLog_.get(), tr("重启失败，数据库已重新打开"));
}

bool MoJuWizard::PowerOffMachine()
{
    return FlushThen(*this, PowerOffAfterFlush, operatorLog_.get(), tr("关机失败，数据库已重新打开"));
}

bool MoJuWizard::RestartProgram()
{
    return FlushThen(*this, RestartAfterFlush, operatorLog_.get(), tr("程序重启失败，数据库已重新打开"));
}

void MoJuWizard::CloseCameras()
{
    // The second bound keeps the index below MaxCameras even if CameraCount is larger. Grabbing
    // stops before the camera is closed, and empty slots are skipped.
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CammerWidget *view = cammerWidgets[c]) {
            view->StopGrab();
            view->CloseCamera();
        }
    }
}

void MoJuWizard::ApplyFrameRate()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CammerWidget *view = cammerWidgets[c])
            view->SetFrameRate();
    }
}

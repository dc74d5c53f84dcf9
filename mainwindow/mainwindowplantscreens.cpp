// The main window under the running plant.
#include "mainwindow/mainwindowplantscreens.h"

#include <QTimer>

#include "mainwindow/mojuwizard.h"
#include "mainwindow/windowviewstate.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "results/camerareportform.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/pages/helpwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgtbox.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

void MainWindowPlantScreens::SetReportItems(int camera, const CameraReportItems &items)
{
    CameraWgt_DataWidget *panel = w_.cameraBox ? w_.cameraBox->GetDataWidget(camera) : nullptr;
    if (!panel)
        return;
    // The form takes its own copy of the rows; nothing of the cycle's list stays shared with it.
    if (auto *form = panel->findChild<CameraReportForm *>(QStringLiteral("CameraReportForm")))
        form->SetReportItems(items);
}

void MainWindowPlantScreens::ShowWarning(const QString &text)
{
    if (!gpWarnbox)
        return;
    gpWarnbox->setText(text);
    gpWarnbox->show();
}

void MainWindowPlantScreens::HideWarning()
{
    if (gpWarnbox)
        gpWarnbox->hide();
}

void MainWindowPlantScreens::WarnModal(const QString &text)
{
    Warnbox::ShowModal(text);
}

bool MainWindowPlantScreens::BacklightOff() const
{
    return ::BacklightOff != 0;
}

void MainWindowPlantScreens::WakeScreen()
{
    SetBacklight(1);
    const int seconds = SysParamLive->slot[Slot::ScreenOffSeconds];
    if (seconds > 0 && w_.screenOffTimer)
        w_.screenOffTimer->start(seconds * 1000);
}

bool MainWindowPlantScreens::SettingsWizardShown() const
{
    return w_.wizardPara && w_.wizardPara->isVisible();
}

bool MainWindowPlantScreens::EditorColumnShown() const
{
    return w_.drawROI && w_.drawROI->isVisible();
}

void MainWindowPlantScreens::HideSettingsWizard()
{
    if (w_.wizardPara)
        w_.wizardPara->hide();
}

bool MainWindowPlantScreens::ImageSourceLiveOrUnset() const
{
    return ::ImageSource == DrawROIWidget::SourceLive || ::ImageSource == DrawROIWidget::SourceNone;
}

void MainWindowPlantScreens::EnterNgView()
{
    view_.selectedCamera = CameraCount == 1 ? 0 : CameraCount;
    if (w_.helpWidget)
        w_.helpWidget->hide();
    if (w_.wizardPara)
        w_.wizardPara->hide();
    if (w_.imagePicker) {
        w_.imagePicker->SelectSource(DrawROIWidget::SourceLive);
        w_.imagePicker->SelectCamera(view_.selectedCamera);
    }
    if (w_.drawROI)
        w_.drawROI->EnterEdit(false);
    w_.SetViewMode(CycleState::ViewNg);
}

void MainWindowPlantScreens::LeaveNgView()
{
    if (w_.drawROI)
        w_.drawROI->LeaveEdit();
    w_.SetViewMode(CycleState::ViewNormal);
}

void MainWindowPlantScreens::ReCheckShown()
{
    if (w_.drawROI)
        w_.drawROI->ReCheckFromCycle();
}

int MainWindowPlantScreens::CheckPermission()
{
    return w_.CheckPermission();
}

void MainWindowPlantScreens::OpenEditorForCheck()
{
    if (w_.drawROI) {
        w_.drawROI->EnterEdit(false);
        w_.drawROI->hide();
    }
    w_.SetViewMode(CycleState::ViewEdit);
}

void MainWindowPlantScreens::Repaint()
{
    w_.update();
}

void MainWindowPlantScreens::DetectionStateChanged()
{
    w_.DetectionStateChanged();
}

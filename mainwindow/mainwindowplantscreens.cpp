// The main window under the running plant.
#include "mainwindow/mainwindowplantscreens.h"

#include <QTimer>

#include "mainwindow/mojuwizard.h"
#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/inactivitytimers.h"
#include "mainwindow/windowviewstate.h"
#include "mainwindow/windowwidgets.h"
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
    CameraWgt_DataWidget *panel = ui_.cameraBox ? ui_.cameraBox->GetDataWidget(camera) : nullptr;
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

void MainWindowPlantScreens::ShowNotice(const QString &text)
{
    auto *box = new Warnbox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(text);
    QObject::connect(&w_, &QObject::destroyed, box, &QObject::deleteLater);
    box->show();
}

bool MainWindowPlantScreens::BacklightOff() const
{
    return ::BacklightOff != 0;
}

void MainWindowPlantScreens::WakeScreen()
{
    SetBacklight(1);
    const int seconds = SysParamLive->slot[Slot::ScreenOffSeconds];
    if (seconds > 0 && ui_.inactivity)
        ui_.inactivity->screenOffTimer()->start(seconds * 1000);
}

bool MainWindowPlantScreens::SettingsWizardShown() const
{
    return ui_.wizardPara && ui_.wizardPara->isVisible();
}

bool MainWindowPlantScreens::EditorColumnShown() const
{
    return ui_.drawROI && ui_.drawROI->isVisible();
}

void MainWindowPlantScreens::HideSettingsWizard()
{
    if (ui_.wizardPara)
        ui_.wizardPara->hide();
}

bool MainWindowPlantScreens::ImageSourceLiveOrUnset() const
{
    return ::ImageSource == DrawROIWidget::SourceLive || ::ImageSource == DrawROIWidget::SourceNone;
}

void MainWindowPlantScreens::EnterNgView()
{
    view_.selectedCamera = CameraCount == 1 ? 0 : CameraCount;
    if (ui_.helpWidget)
        ui_.helpWidget->hide();
    if (ui_.wizardPara)
        ui_.wizardPara->hide();
    if (ui_.imagePicker) {
        ui_.imagePicker->SelectSource(DrawROIWidget::SourceLive);
        ui_.imagePicker->SelectCamera(view_.selectedCamera);
    }
    if (ui_.drawROI)
        ui_.drawROI->EnterEdit(false);
    w_.SetViewMode(CycleState::ViewNg);
}

void MainWindowPlantScreens::LeaveNgView()
{
    if (ui_.drawROI)
        ui_.drawROI->LeaveEdit();
    w_.SetViewMode(CycleState::ViewNormal);
}

void MainWindowPlantScreens::ReCheckShown()
{
    if (ui_.drawROI)
        ui_.drawROI->ReCheckFromCycle();
}

int MainWindowPlantScreens::CheckPermission()
{
    return w_.CheckPermission();
}

void MainWindowPlantScreens::OpenEditorForCheck()
{
    if (ui_.drawROI) {
        ui_.drawROI->EnterEdit(false);
        ui_.drawROI->hide();
    }
    w_.SetViewMode(CycleState::ViewEdit);
}

void MainWindowPlantScreens::Repaint()
{
    w_.update();
}

void MainWindowPlantScreens::DetectionStateChanged()
{
    // The task ticker catches the rest within 100 ms.
    if (ui_.bottomBar)
        ui_.bottomBar->SyncRunning();
}

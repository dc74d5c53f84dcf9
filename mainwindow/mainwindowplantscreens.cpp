// The main window under the running plant.
#include "mainwindow/mainwindowplantscreens.h"

#include "mainwindow/mojuwizard.h"
#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/windowviewstate.h"
#include "mainwindow/windowwidgets.h"
#include "results/camerareportform.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/pages/helpwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgtbox.h"

// Carries the running plant's events to the screens: report rows to a camera's table, the switch
// into and out of the NG view, re-checks and the start/stop state. Entering the NG view first sets
// the camera and clears other screens away, then prepares the picker and the editor, and changes
// the view mode last; leaving it ends the edit before the mode goes back.
void MainWindowPlantScreens::SetReportItems(int camera, const CameraReportItems &items)
{
    CameraWgt_DataWidget *panel = ui_.cameraBox ? ui_.cameraBox->GetDataWidget(camera) : nullptr;
    if (!panel)
        return;
    // The form takes its own copy of the rows; nothing of the cycle's list stays shared with it.
    if (auto *form = panel->findChild<CameraReportForm *>(QStringLiteral("CameraReportForm")))
        form->SetReportItems(items);
}

void MainWindowPlantScreens::EnterNgView()
{
    // With several cameras the selection is one past the last index, so it names no single camera:
    // 4 cameras give 4, while a lone camera gives 0.
    view_.selectedCamera = CameraCount == 1 ? 0 : CameraCount;
    if (ui_.helpWidget)
        ui_.helpWidget->hide();
    if (ui_.wizardPara)
        ui_.wizardPara->hide();
    if (ui_.imagePicker) {
        // The picker is set to the live source and to the selection made above, so it agrees with
        // the views before the editor enters its edit state.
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

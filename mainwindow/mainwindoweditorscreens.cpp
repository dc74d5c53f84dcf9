// The editor screens over the main window.
#include "mainwindow/mainwindoweditorscreens.h"

#include <QDialog>

#include "core/system/globals.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindow/windowviewstate.h"
#include "mainwindow/windowwidgets.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/pages/helpwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerawgtbox.h"
#include "widgets/floatslider.h"
#include "widgets/inputbox.h"
#include "widgets/kitglobals.h"
#include "widgets/numcharinput.h"

// Passes requests from the editor column, the picker and the machine cycle on to the window, the
// view state and the screens' widgets. It keeps no state of its own: the selected camera is read
// and written in the WindowViewState it was given. Storing a camera number triggers nothing by
// itself, so the caller asks for ChangeCamera or Repaint separately. Optional widgets are tested
// at the time of the call, and a missing one turns the request into no action or a default answer.
void MainWindowEditorScreens::Repaint()
{
    w_.update();
}

void MainWindowEditorScreens::ShowViewMode(int viewMode)
{
    w_.SetViewMode(viewMode);
}

void MainWindowEditorScreens::HideCharKeypad()
{
    if (gpNumCharInput)
        gpNumCharInput->HideUpdate();
}

void MainWindowEditorScreens::HidePicker()
{
    if (ui_.imagePicker && ui_.imagePicker->isVisible())
        ui_.imagePicker->hide();
}

void MainWindowEditorScreens::SelectPickerDetect(int position)
{
    if (ui_.imagePicker)
        ui_.imagePicker->SelectDetect(position);
}

int MainWindowEditorScreens::SelectedCamera() const
{
    return view_.selectedCamera;
}

void MainWindowEditorScreens::SetSelectedCamera(int camera)
{
    view_.selectedCamera = camera;
}

void MainWindowEditorScreens::ChangeCamera()
{
    w_.ChangeCammer();
}

int MainWindowEditorScreens::WindowHeight() const
{
    return w_.height();
}

void MainWindowEditorScreens::ZoomToMin()
{
    w_.MScaleSetToMin();
}

void MainWindowEditorScreens::SetZoomSliderVisible(bool visible)
{
    if (ui_.zoomSlider)
        ui_.zoomSlider->setVisible(visible);
}

bool MainWindowEditorScreens::IsPanelVisible(int camera) const
{
    // Without a camera box the answer is true, so a caller treats the panel as shown rather than
    // hidden.
    return !ui_.cameraBox || ui_.cameraBox->IsPanelVisible(camera);
}

CammerWidget *MainWindowEditorScreens::CameraView(int camera) const
{
    // The range is tested before the array is read: -1 and MaxCameras both give nullptr, and
    // callers have to handle that.
    return camera >= 0 && camera < MaxCameras ? ui_.cammerWidgets[camera] : nullptr;
}

void MainWindowEditorScreens::ShowAlarmHelp()
{
    if (!ui_.helpWidget)
        return;
    ui_.helpWidget->SlotAlarm();
    w_.SlotHelp();
}

int MainWindowEditorScreens::CheckPermission()
{
    return w_.CheckPermission();
}

bool MainWindowEditorScreens::AskPassword()
{
    inputbox box(1, nullptr);
    // exec() blocks until the box closes, and the access level is read after that. Accepting the
    // box is not enough: with the level still 0 the answer is false, and a cancelled box gives
    // false whatever the level is.
    return box.exec() == QDialog::Accepted && w_.AccessLevel() != 0;
}

bool MainWindowEditorScreens::SettingsWizardShown() const
{
    // isVisible() is also false while a parent is hidden, so a wizard that was shown inside a
    // hidden parent does not count.
    return ui_.wizardPara && ui_.wizardPara->isVisible();
}

bool MainWindowEditorScreens::EditorColumnShown() const
{
    return ui_.drawROI && ui_.drawROI->isVisible();
}

void MainWindowEditorScreens::HideSettingsWizard()
{
    if (ui_.wizardPara)
        ui_.wizardPara->hide();
}

bool MainWindowEditorScreens::ImageSourceLiveOrUnset() const
{
    return ::ImageSource == DrawROIWidget::SourceLive || ::ImageSource == DrawROIWidget::SourceNone;
}

void MainWindowEditorScreens::OpenEditorForCheck()
{
    if (ui_.drawROI) {
        // The editor enters its edit state first and its column is hidden afterwards, before the
        // view mode changes. The switch to ViewEdit below happens even when there is no editor
        // column.
        ui_.drawROI->EnterEdit(false);
        ui_.drawROI->hide();
    }
    w_.SetViewMode(CycleState::ViewEdit);
}

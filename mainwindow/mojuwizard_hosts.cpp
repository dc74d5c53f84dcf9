// Main window: its answers to the kit and the bar, the access checks, zoom and events.
#include "mainwindow/mojuwizard.h"

#include <QEvent>
#include <QMouseEvent>

#include "plant/cycle/machinecycle.h"
#include "plant/cycle/modbusregistermap.h"
#include "mainwindow/passwordprompt.h"
#include "mainwindow/permissioncheck.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "roieditor/drawroiwidget.h"
#include "widgets/floatslider.h"
#include "widgets/kitglobals.h"
#include "widgets/numberinput.h"
#include "widgets/numcharinput.h"

// ---- Kit host ----

bool MoJuWizard::GetIO(bool output, int index) const
{
    return plant_->PortIO(output, index);
}

void MoJuWizard::SlotManualTrig(int position)
{
    plant_->ManualCapture(position);
}

// ---- Access ----

int MoJuWizard::CheckPermission()
{
    // A result of 0 means refused; the slots that call this return on it without acting. The
    // password box is handed in as a function.
    return PermissionCheck::CheckPermission(SysParamLive, this, RunPasswordBox);
}

bool MoJuWizard::CheckServicePermission()
{
    return PermissionCheck::CheckServicePermission(this, RunPasswordBox);
}

// ---- Zoom and events ----

void MoJuWizard::MScale(float value)
{
    View().Scale(value);
    update();
}

void MoJuWizard::MScaleSetToMin()
{
    // Needs the slider that CreateScreens makes, so it must not be called before that start-up
    // step.
    ui_.zoomSlider->Reset();
}

bool MoJuWizard::eventFilter(QObject *watched, QEvent *event)
{
    // The constructor installs the window as its own filter, so presses delivered to the window
    // arrive here; one that a child widget accepts does not.
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        if (gpNumberInput && gpNumberInput->isVisible())
            gpNumberInput->hide();
        if (gpNumCharInput && gpNumCharInput->isVisible())
            gpNumCharInput->hide();
    }
    // The press is passed on, not swallowed, so closing a keypad does not cost the operator the
    // click.
    return QWidget::eventFilter(watched, event);
}

void MoJuWizard::mouseReleaseEvent(QMouseEvent *event)
{
    // Taking the focus on release ends typing in whichever field of the window had it.
    setFocus();
    QWidget::mouseReleaseEvent(event);
}

// The operator's alerts over the main window: the warning boxes and the backlight.
#include "mainwindow/mainwindowoperatoralerts.h"

#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "mainwindow/inactivitytimers.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindow/windowwidgets.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

// Shows the plant's messages to the operator and wakes the screen. ShowWarning reuses one shared
// box, so a new text replaces the previous one and HideWarning can take it away, while ShowNotice
// opens a separate box for each call, which HideWarning does not touch.
void MainWindowOperatorAlerts::ShowWarning(const QString &text)
{
    if (!gpWarnbox)
        return;
    gpWarnbox->setText(text);
    gpWarnbox->show();
}

void MainWindowOperatorAlerts::HideWarning()
{
    if (gpWarnbox)
        gpWarnbox->hide();
}

void MainWindowOperatorAlerts::WarnModal(const QString &text)
{
    Warnbox::ShowModal(text);
}

void MainWindowOperatorAlerts::ShowNotice(const QString &text)
{
    auto *box = new Warnbox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(text);
    // The box has no parent, so closing it frees it through WA_DeleteOnClose, and this connection
    // frees one still open when the window goes.
    QObject::connect(&w_, &QObject::destroyed, box, &QObject::deleteLater);
    box->show();
}

bool MainWindowOperatorAlerts::BacklightOff() const
{
    return ::BacklightOff != 0;
}

void MainWindowOperatorAlerts::WakeScreen()
{
    SetBacklight(1);
    const int seconds = SysParamLive->slot[Slot::ScreenOffSeconds];
    // The light comes on in either case, but a time of 0 or less starts no timer. The timer takes
    // milliseconds: 60 seconds become 60000.
    if (seconds > 0 && ui_.inactivity)
        ui_.inactivity->screenOffTimer()->start(seconds * 1000);
}

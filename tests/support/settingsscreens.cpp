// The settings screens, one after the other.
#include "settingsscreens.h"

#include <QCoreApplication>
#include <QTabWidget>

#include "core/params/sysparamslots.h"
#include "settings/io/customionamewidget.h"
#include "settings/pages/hardwareconfigurationwidget.h"
#include "settings/pages/helpwidget.h"
#include "settings/io/iowidget.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/widgetchangecamera.h"
#include "settings/wizard/wizardparawidget.h"
#include "widgets/checkbox.h"

void VisitSettingsScreens(const std::function<void(QWidget *, const QString &)> &visit)
{
    {
        SystemParamDialog dialog;
        dialog.show();
        for (int tab = 0; tab < dialog.tabWidget()->count(); ++tab) {
            dialog.tabWidget()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            visit(&dialog, QStringLiteral("settings tab %1").arg(tab));
        }
    }
    WizardParaWidget wizard;
    wizard.show();
    wizard.switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(true);
    const struct
    {
        void (WizardParaWidget::*open)();
        const char *name;
    } pages[] = {{&WizardParaWidget::SlotToCommon, "wizard common"},  {&WizardParaWidget::SlotToCamera, "wizard camera"},
                 {&WizardParaWidget::SlotToIO, "wizard IO"},          {&WizardParaWidget::SlotToAdvance, "wizard advance"},
                 {&WizardParaWidget::SlotToRecord, "wizard record"}};
    for (const auto &page : pages) {
        (wizard.*page.open)();
        QCoreApplication::processEvents();
        visit(&wizard, QLatin1String(page.name));
    }
    wizard.StepsScreen()->show();
    visit(wizard.StepsScreen(), QStringLiteral("IO steps"));
    CustomIONameWidget names;
    names.show();
    visit(&names, QStringLiteral("IO names"));
    HardwareConfigurationWidget hardware;
    HelpWidget help;
    WidgetChangeCamera order;
    const struct
    {
        QWidget *screen;
        const char *name;
    } around[] = {{&hardware, "hardware configuration"}, {&help, "help"}, {&order, "camera order"}};
    for (const auto &screen : around) {
        screen.screen->show();
        QCoreApplication::processEvents();
        visit(screen.screen, QLatin1String(screen.name));
    }
}

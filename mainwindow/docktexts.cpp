// Texts of the bottom bar, translated in the contexts of the widgets that show them.
#include "mainwindow/docktexts.h"

#include <QCoreApplication>

QString DockTexts::ClockText(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString DockTexts::CycleText(int tenths)
{
    return QCoreApplication::translate("DottomDock_Describe_part1", "周期%1秒").arg(tenths / 10.0, 4, 'f', 1);
}

QString DockTexts::StartStopText(bool running)
{
    return running ? QCoreApplication::translate("DottomDockWidget", "停止检测")
                   : QCoreApplication::translate("DottomDockWidget", "开始检测");
}

bool DockTexts::IsRunning(int detectionState)
{
    return detectionState != 3;
}

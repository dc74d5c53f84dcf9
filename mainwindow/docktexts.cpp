// Texts of the bottom bar, translated in the contexts of the widgets that show them.
#include "mainwindow/docktexts.h"

#include <QCoreApplication>

QString DockTexts::ClockText(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString DockTexts::CycleText(int tenths)
{
    const QString text = QCoreApplication::translate("DottomDock_Describe_part1", "周期%1秒");
    QString number = QStringLiteral("%1").arg(tenths / 10.0, 4, 'f', 1);
    // The width of 4 parts a short number from the caption; a longer one keeps a blank of its own, so
    // caption and number never run together ("周期123.4秒").
    const int at = text.indexOf(QLatin1String("%1"));
    if (at > 0 && !text.at(at - 1).isSpace() && !number.at(0).isSpace())
        number.prepend(QLatin1Char(' '));
    return text.arg(number);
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

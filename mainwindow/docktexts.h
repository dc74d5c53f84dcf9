// The texts of the bottom bar: the clock, the last cycle time and the start/stop button's caption, and
// which detection states count as running.
#pragma once

#include <QDateTime>
#include <QString>

class DockTexts
{
public:
    // "yyyy-MM-dd hh:mm:ss".
    static QString ClockText(const QDateTime &now);
    // tr("周期%1秒") with the tenths of a second as seconds, width 4, one decimal (57 -> " 5.7"), and a
    // blank before a number of five characters or more (1234 -> " 123.4").
    static QString CycleText(int tenths);
    // tr("停止检测") while running, tr("开始检测") otherwise.
    static QString StartStopText(bool running);
    // Every state but 3 (stopped): training counts as running, a click stops it.
    static bool IsRunning(int detectionState);
};

// The camera view: the blink of the NG alarm.
#include "vision/view/cammerwidget.h"

#include <QTimer>


void CammerWidget::TimerShowAlarm()
{
    if (station.overallOk) {
        station.blinkState = 0;
        alarmTimer->stop();
    } else {
        station.blinkState = station.blinkState ? 0 : 1;
    }
    update();
}

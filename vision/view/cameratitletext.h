// The texts of a camera panel's title bar: run status and its colour, position name, delay countdown,
// the frame-rate and counter line and the template line of the ROI editor. Plain functions of the
// window's state, so each text is tested without a panel.
#pragma once

#include <QString>
#include <QtGlobal>

class CameraTitleText
{
public:
    struct Status
    {
        QString colour;
        QString text;
    };

    // By detection state (2 training, 3 stopped, else running) and display state (1 counting,
    // 2 result, 3 idle); `temperatureAlarm` adds the alarm text while stopped.
    static Status RunStatus(int detectionState, int displayState, bool temperatureAlarm);
    // The position's name in IO mode 0 (product, cavity) or 1 and 2 (left and right sides); empty
    // for any other position.
    static QString PositionName(int ioMode, int position);
    // The remaining delay with 3 significant digits; empty at 0.02 s and below.
    static QString Countdown(double seconds);
    // "<camera + 1> <position> <status>" with a blank and the countdown when there is one.
    static QString RunStatusLine(int camera, const QString &position, const QString &status,
                                 const QString &countdown);
    // The run-status label's rich text.
    static QString RunStatusHtml(int camera, int detectionState, int displayState, bool temperatureAlarm,
                                 int ioMode, int position, double countdownSeconds);
    // Frame rate, NG count and total count, captions white, numbers cyan. A camera whose frames are all
    // refused shows their pixel format in red beside the rate; a camera judged NG for want of a new
    // picture says so in red (text row 634).
    static constexpr int TextNoNewPicture = 634;
    static QString DetectReport(int framesLastSecond, quint32 ng, quint32 total,
                                const QString &refusedFormat = QString(), bool noNewPicture = false);
    // Text row 634 in red, as both titles show it.
    static QString NoNewPictureHtml();
    // Every camera's title says in red that the IO board is not connected while its port is not open
    // (text row 635): no input edge reaches the cycle and no output the machine.
    static constexpr int TextIoBoardMissing = 635;
    static QString IoBoardMissingHtml();
    // The ROI title's template line: template `current` (0-based) of `total`, and the file time.
    static QString TemplateLine(int current, int total, const QString &fileTime);
};

// Camera title texts.
#include "vision/view/cameratitletext.h"

#include <QColor>
#include <QCoreApplication>

#include "core/system/globals.h"
#include "widgets/stylehelpers.h"

namespace {

// The texts are looked up under this fixed context, so translations must be filed under the same
// name; without an entry, translate() returns the source text.
QString Tr(const char *text)
{
    return QCoreApplication::translate("CameraWgt_DataWidget_Title", text);
}

// Gives the "#rrggbb" form, cyan being "#00ffff", so named colours and the literal ones can be
// used alike.
QString Named(Qt::GlobalColor colour)
{
    return QColor(colour).name();
}

}  // namespace

// The detection state decides first: in 2 and 3 the display state is ignored, and the temperature
// alarm shows only in 3. An unknown display state gives an empty text, still with a colour.
CameraTitleText::Status CameraTitleText::RunStatus(int detectionState, int displayState, bool temperatureAlarm)
{
    if (detectionState == 2)
        return {Named(Qt::cyan), Tr("取样中")};
    if (detectionState == 3) {
        QString text = Tr("停止中");
        if (temperatureAlarm)
            text += Tr("温度报警");
        return {QStringLiteral("#FF0000"), text};
    }
    switch (displayState) {
    case 1: return {QStringLiteral("#00FF00"), Tr("检测中")};
    case 2: return {QStringLiteral("#00FF00"), Tr("检测完")};
    case 3: return {QStringLiteral("#00FF00"), Tr("等待中")};
    default: return {QStringLiteral("#00FF00"), QString()};
    }
}

// Any mode other than 0 uses the four-position naming.
QString CameraTitleText::PositionName(int ioMode, int position)
{
    if (ioMode == 0) {
        if (position == 0)
            return Tr("成品");
        if (position == 1)
            return Tr("模腔");
        return QString();
    }
    switch (position) {
    case 0: return Tr("左成品");
    case 1: return Tr("左模腔");
    case 2: return Tr("右成品");
    case 3: return Tr("右模腔");
    default: return QString();
    }
}

QString CameraTitleText::Countdown(double seconds)
{
    if (seconds <= 0.02)
        return QString();
    // Three significant digits, not decimals: 12.345 becomes "12.3" and 0.5 stays "0.5". From 1000
    // up the format switches to an exponent.
    return QString::number(seconds, 'g', 3);
}

QString CameraTitleText::RunStatusLine(int camera, const QString &position, const QString &status,
                                       const QString &countdown)
{
    // Camera 0 is shown as 1. Position and status go in through one arg() call, so a "%" sequence
    // inside the position is not taken for a placeholder.
    QString text = Tr("%1号相机 %2 %3").arg(camera + 1).arg(position, status);
    if (!countdown.isEmpty())
        text += QLatin1Char(' ') + countdown;
    return text;
}

QString CameraTitleText::RunStatusHtml(int camera, int detectionState, int displayState, bool temperatureAlarm,
                                       int ioMode, int position, double countdownSeconds)
{
    const Status status = RunStatus(detectionState, displayState, temperatureAlarm);
    return ColoredText(status.colour, RunStatusLine(camera, PositionName(ioMode, position), status.text,
                                                    Countdown(countdownSeconds)));
}

QString CameraTitleText::DetectReport(int framesLastSecond, quint32 ng, quint32 total, const QString &refusedFormat,
                                      bool noNewPicture)
{
    const QString white = Named(Qt::white);
    const QString cyan = Named(Qt::cyan);
    const QString red = QStringLiteral("#FF0000");
    const QString blank = QStringLiteral(" ");
    // Each optional part brings its own trailing blank, so a missing one leaves no double gap
    // before the NG count. Both can appear together, the format first.
    QString refused = refusedFormat.isEmpty() ? QString()
                                              : ColoredText(red, QStringLiteral("(%1)").arg(refusedFormat)) + blank;
    if (noNewPicture)
        refused += NoNewPictureHtml() + blank;
    return ColoredText(white, Tr("帧率 ")) + ColoredText(cyan, QString::number(framesLastSecond)) + blank + refused +
           ColoredText(white, Tr("NG数 ")) + ColoredText(cyan, QString::number(ng)) + blank +
           ColoredText(white, Tr("总数 ")) + ColoredText(cyan, QString::number(total)) + blank;
}

QString CameraTitleText::NoNewPictureHtml()
{
    return ColoredText(QStringLiteral("#FF0000"), TextRow(TextNoNewPicture));
}

QString CameraTitleText::IoBoardMissingHtml()
{
    return ColoredText(QStringLiteral("#FF0000"), TextRow(TextIoBoardMissing));
}

QString CameraTitleText::TemplateLine(int current, int total, const QString &fileTime)
{
    // This line has a translation context of its own, so Tr() would not find it. Template 0 of 5
    // reads "1 / 5"; the file time is filled in last, so nothing in it is replaced by a later
    // arg().
    return QCoreApplication::translate("CameraWgt_DataWidget_Title_SetROI", "模板数 %1 / %2   %3")
        .arg(current + 1)
        .arg(total)
        .arg(fileTime);
}

// The bottom bar of the main window: the IO lamps, the clock with the last cycle time, and the two large
// buttons for re-sampling the templates and for starting and stopping detection.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;
class IOStatusWidget_2;
class DottomDock_Describe;

class DottomDockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DottomDockWidget(QWidget *parent);

    // Caption and style of the start/stop button: red "stop" while running, blue "start" otherwise.
    void SetRunning(bool running);
    // SetRunning from the main window's detection state when the button shows another one. Called after
    // the button's own clicks, by the task ticker and whenever the main window changes the state, so
    // the button never offers the opposite of what a click does.
    void SyncRunning();
    // Refreshes the IO lamps at once (the IO port's output change).
    void OnIOChange();

    // The extra style rules that follow the base sheet.
    static QString StyleSheetExtra();

    IOStatusWidget_2 *lamps() const { return lamps_; }
    QPushButton *reSampleButton() const { return repick_; }
    QPushButton *startStopButton() const { return startStop_; }
    DottomDock_Describe *describe() const { return describe_; }

    // Caption size of the two buttons in pixels, and the part of a button its caption has (right of the
    // icon, inside the paddings), in the button's coordinates.
    static constexpr int CaptionPixelSize = 22;
    static QRect CaptionBox(const QPushButton *button);

private:
    // Fits a caption to its button: one or two lines, smaller when needed, never under the icon or cut.
    static void FitCaption(QPushButton *button, const QString &caption);

    IOStatusWidget_2 *lamps_;
    DottomDock_Describe *describe_;
    QPushButton *repick_;
    QPushButton *startStop_;
};

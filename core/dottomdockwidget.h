// The bottom bar of the main window: the IO lamps, the clock with the last cycle time, and the
// re-sample and start/stop buttons.
#pragma once

#include <QWidget>

class IOStatusWidget_2;
class QLabel;
class QPushButton;
class QTimer;

class DottomDockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DottomDockWidget(QWidget *parent);

    // Start/stop button text and colour for a running (true) or stopped detection.
    void SetRunning(bool running);
    // Repaints the IO lamps after the published output word changed.
    void OnIOChange();

    IOStatusWidget_2 *lamps() const { return lamps_; }
    QPushButton *startStopButton() const { return startStop_; }
    QPushButton *reSampleButton() const { return reSample_; }

private:
    void RefreshClock();

    IOStatusWidget_2 *lamps_;
    QLabel *clock_;
    QPushButton *reSample_;
    QPushButton *startStop_;
};

// The task ticker: a process-wide 100 ms timer that repaints the clock of the bottom bar, keeps its
// start/stop button on the detection state and refreshes the run status of the visible camera panels.
#pragma once

#include <QObject>

class QTimer;

class TaskManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 100;

    // The one ticker, made on first use with `parent` (start-up passes none).
    static TaskManager *instance(QObject *parent = nullptr);
    // Starts the 100 ms timer (after the main window is shown).
    void Start();

    QTimer *timer() const { return timer_; }

public slots:
    // One tick; nothing while there is no main window.
    void SlotLoopShowTask();

private:
    explicit TaskManager(QObject *parent);
    QTimer *timer_;
};

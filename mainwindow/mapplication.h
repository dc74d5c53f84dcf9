// The program's application object: every event passes through it, so every press is seen first. A
// press is logged (at most once a second), restarts the logout and screen-off timers and, on the dark
// screen, only lights it.
#pragma once

#include <QApplication>

class MApplication : public QApplication
{
    Q_OBJECT
public:
    MApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The touch-log line of a press: "MApplication::notify touch once!", the receiver's object name and
    // the event. A press on a keypad is written without its position, which would tell the key.
    static QString TouchLine(QObject *receiver, QEvent *event);
};

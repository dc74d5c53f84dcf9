// The two inactivity timers of the main window: after slot 141 seconds without a touch the access level
// drops to 0, after slot 138 seconds the backlight goes off. Every press restarts both; a press on the
// dark screen only lights it.
#pragma once

#include <QObject>

class QTimer;

class InactivityTimers : public QObject
{
    Q_OBJECT
public:
    // The main window makes one; it is what the touch handling restarts while it exists.
    explicit InactivityTimers(QObject *parent = nullptr);
    ~InactivityTimers() override;

    // The one made by the main window, or null.
    static InactivityTimers *Current();

    // The touch handling of one press: restarts the timers of Current() (when there is one); then, when
    // the backlight is off, switches it on and returns true: the press is consumed.
    static bool OnPress();

    // Restarts the logout timer (slot 141 > 0) and the screen-off timer (slot 138 > 0); a time of 0 stops
    // its timer. Also run when a settings apply changed the live record.
    void Restart();
    // Starts the screen-off timer alone (construction, NG stop) when slot 138 > 0.
    void StartScreenOff();

    // The timers' slots: stop the timer, then access level 0 / backlight off, unless the time is 0 now.
    void TimerLogout();
    void TimerLCD();

    QTimer *logoutTimer() const { return logout_; }
    QTimer *screenOffTimer() const { return screenOff_; }

private:
    QTimer *logout_;
    QTimer *screenOff_;
};

// Learns when a widget was first painted, for what may be noted only once the operator could see it.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class PaintWatch : public QObject
{
    Q_OBJECT
public:
    // Calls `painted` once, from the event loop right after the first paint of `widget`, then goes; it
    // goes with the widget too.
    static void Once(QWidget *widget, std::function<void()> painted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaintWatch(QWidget *widget, std::function<void()> painted);

    std::function<void()> painted_;
    bool seen_ = false;
};

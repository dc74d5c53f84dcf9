// Turns a press held on a widget for a while into one signal: the hidden service screens open this way
// from ordinary controls without an extra button for operators to hit by chance.
#pragma once

#include <QObject>

class QTimer;
class QWidget;

class LongPressFilter : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultHoldMs = 2000;
    // Watches `target` (not owned; the filter is its child).
    explicit LongPressFilter(QWidget *target, int holdMs = DefaultHoldMs);

signals:
    void longPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer *timer_;
};

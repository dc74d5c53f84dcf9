// The time pop-up: hour, minute and second wheels over a confirm and cancel strip.
#pragma once

#include <QDialog>
#include <QTime>

class RollingBoxY;

class _RollingTime : public QDialog
{
    Q_OBJECT
public:
    explicit _RollingTime(QWidget *parent);

    RollingBoxY *hourBox() const { return hour_; }
    // Sets the three wheels.
    void setTime(const QTime &time);
    QTime time() const;

signals:
    void confirmOnClicked(const QTime &time);

public slots:
    void addDayTime();

private:
    RollingBoxY *hour_;
    RollingBoxY *minute_;
    RollingBoxY *second_;
};

// The range field of the statistics and temperature-chart filter bars: shows the chosen range and
// opens the range picker when pressed.
#pragma once

#include <QDateTime>
#include <QWidget>

class _EditDateTime;

class FromTimeToTime : public QWidget
{
    Q_OBJECT
public:
    explicit FromTimeToTime(QWidget *parent);

    // The chosen range (null until chosen); the screens read them after the picker was confirmed.
    QDateTime fromTime;
    QDateTime toTime;
    // Raised by one on every press; the screens holding the field raise and reset it too.
    int pressCount = 0;

    void SetFromTime(const QDateTime &time);
    void SetToTime(const QDateTime &time);
    // Rejects the open range picker (if any) at once and starts the press count again.
    void ClosePicker();

    _EditDateTime *fromField() const { return from_; }
    _EditDateTime *toField() const { return to_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The fields follow the range field's font.
    void changeEvent(QEvent *event) override;

private:
    // Each field at the range field's own size (the filter row's), smaller only where what it shows, a
    // placeholder or a chosen time, would not fit.
    void FitFields();

    _EditDateTime *from_;
    _EditDateTime *to_;
};

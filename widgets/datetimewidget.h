// The range picker: start and end fields over two calendars; confirming gives a start and an end.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QPair>

class CalendarWidget;
class _EditDateTime;
class QPushButton;

using dayTime = QPair<QDateTime, QDateTime>;

class DateTimeWidget : public QDialog
{
    Q_OBJECT
public:
    explicit DateTimeWidget(QWidget *parent);

    QDateTime start() const { return start_; }
    QDateTime end() const { return end_; }
    QDate startDate() const { return startDate_; }
    QDate endDate() const { return endDate_; }
    CalendarWidget *startCalendar() const { return fromCalendar_; }
    CalendarWidget *endCalendar() const { return toCalendar_; }
    _EditDateTime *startDateField() const { return fromDate_; }
    _EditDateTime *startTimeField() const { return fromTime_; }
    _EditDateTime *endTimeField() const { return toTime_; }

signals:
    void sendDateTime(const dayTime &range);

public slots:
    void addFromDate(const QDate &date);
    void addToDate(const QDate &date);
    void clearAll();
    void setDateTime();
    void rejectDialog();

protected:
    bool event(QEvent *event) override;

private:
    QDate startDate_;
    QDate endDate_;
    QDateTime start_;
    QDateTime end_;
    _EditDateTime *fromDate_;
    _EditDateTime *fromTime_;
    _EditDateTime *toDate_;
    _EditDateTime *toTime_;
    CalendarWidget *fromCalendar_;
    CalendarWidget *toCalendar_;
};

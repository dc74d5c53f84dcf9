// The clock chooser of the advance settings tab: a date field, a time field and one calendar; confirming
// emits the chosen date and time for the code that sets the clock.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QTime>

class CalendarWidget;
class _EditDateTime;

class modifyTimeWidget : public QDialog
{
    Q_OBJECT
public:
    explicit modifyTimeWidget(QWidget *parent);

    QDate chosenDate() const { return date_; }
    CalendarWidget *calendar() const { return calendar_; }
    _EditDateTime *dateField() const { return dateField_; }
    _EditDateTime *timeField() const { return timeField_; }

    // Opened by `opener`, the chooser closes with its window (hidden or gone), applying nothing.
    void CloseWith(QWidget *opener);

signals:
    void sendModifyTime(const QDateTime &time);

public slots:
    void addDate(const QDate &date);
    void clearAll();
    void acceptDialog();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CloseUnapplied();

    QPointer<QWidget> opener_;
    QDate date_;
    QTime time_;
    CalendarWidget *calendar_;
    _EditDateTime *dateField_;
    _EditDateTime *timeField_;
};

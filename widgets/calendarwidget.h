// The white calendar of the date pickers, with its own month bar (arrows and the remembered date).
#pragma once

#include <QCalendarWidget>
#include <QDate>

class QLabel;
class QToolButton;

class CalendarWidget : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit CalendarWidget(QWidget *parent);

    QDate rememberedDate() const { return remembered_; }
    QLabel *dateLabel() const { return dateLabel_; }
    QToolButton *prevButton() const { return prev_; }
    QToolButton *nextButton() const { return next_; }

public slots:
    void setDate(const QDate &date);
    void setNextDate(int year, int month);

private:
    void ShowRemembered();

    QDate remembered_;
    QLabel *dateLabel_;
    QToolButton *prev_;
    QToolButton *next_;
};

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

    // The month bar's date in the operator's language ("2026年12月24日", "December 24, 2026").
    static QString MonthBarText(const QDate &date, int languageIndex);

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

// Date and time editors with a caption; they can set the system clock.
#pragma once

#include <QDateTime>
#include <QWidget>

class QDateEdit;
class QLabel;
class QTimeEdit;

class EditDateTime : public QWidget
{
    Q_OBJECT
public:
    EditDateTime(const QString &caption, QWidget *parent);

    QDateEdit *dateEdit() const { return date_; }
    QTimeEdit *timeEdit() const { return time_; }
    QLabel *captionLabel() const { return caption_; }

    void SetCurrentDateTime();
    // "date -s 'yyyy-MM-dd hh:mm:ss'", then "hwclock --systohc", each awaited at most 3 s through the
    // OS actions (only logged in log-only mode); exit codes are not checked.
    void ApplyToSystemClock();

private:
    QLabel *caption_;
    QDateEdit *date_;
    QTimeEdit *time_;
    QDateTime composed_;
};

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
    // Sets the system clock to the two editors' date and time ("date -s", then "hwclock --systohc",
    // only logged in log-only mode). A failure is shown in a warning box; returns false then, so the
    // caller does not go on (restart) as if the clock had been set.
    bool ApplyToSystemClock();
    // The same for any date and time (the clock chooser of the settings dialog).
    static bool SetSystemClock(const QDateTime &time);

private:
    QLabel *caption_;
    QDateEdit *date_;
    QTimeEdit *time_;
    QDateTime composed_;
};

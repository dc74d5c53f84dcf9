// Date and time editors with a caption; they can set the system clock.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QTimeEdit;

class EditDateTime : public QWidget
{
    Q_OBJECT
public:
    EditDateTime(const QString &caption, QWidget *parent);

    // Runs one program with separate arguments and waits at most `timeoutMs`. Replaceable, so tests
    // (and log-only installations) never touch the real clock.
    using CommandRunner = std::function<void(const QString &program, const QStringList &arguments, int timeoutMs)>;
    static void SetCommandRunner(CommandRunner runner);

    QDateEdit *dateEdit() const { return date_; }
    QTimeEdit *timeEdit() const { return time_; }
    QLabel *captionLabel() const { return caption_; }

    void SetCurrentDateTime();
    // "date -s 'yyyy-MM-dd hh:mm:ss'", then "hwclock --systohc"; exit codes are not checked.
    void ApplyToSystemClock();

private:
    QLabel *caption_;
    QDateEdit *date_;
    QTimeEdit *time_;
    QDateTime composed_;
};

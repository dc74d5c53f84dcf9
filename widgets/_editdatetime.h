// A date or time field of the date pickers; a press on a time field opens the wheels of a time pop-up.
#pragma once

#include <QLineEdit>
#include <QTime>

class _EditDateTime : public QLineEdit
{
    Q_OBJECT
public:
    // kind: 0 date (read-only), 1 time (a press opens the wheels), 2 plain.
    _EditDateTime(QWidget *parent, int kind);

    int kind() const { return kind_; }
    QTime storedTime() const { return time_; }
    // The time the wheels start at on an empty field; the current time unless set.
    void setEmptyTime(const QTime &time) { emptyTime_ = time; }
    // The operator confirmed a time on the wheels since the field was made or its time cleared.
    bool timeChosen() const { return chosen_; }
    // No time: the field shows its placeholder.
    void clearTime();

public slots:
    void addTime(const QTime &time);

protected:
    bool event(QEvent *event) override;

private:
    void OpenTimePopupBelow();

    int kind_;
    QTime time_;
    QTime emptyTime_;
    bool chosen_ = false;
};

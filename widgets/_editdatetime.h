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

public slots:
    void addTime(const QTime &time);

protected:
    bool event(QEvent *event) override;

private:
    void OpenTimePopupBelow();

    int kind_;
    QTime time_;
};

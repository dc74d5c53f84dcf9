// The description area of the bottom bar: a plain strip (at least 300 pixels wide) that holds the clock
// and cycle-time painter.
#pragma once

#include <QWidget>

class DottomDock_Describe_part1;

class DottomDock_Describe : public QWidget
{
    Q_OBJECT
public:
    explicit DottomDock_Describe(QWidget *parent);

    DottomDock_Describe_part1 *part1() const { return part1_; }

private:
    DottomDock_Describe_part1 *part1_;
};

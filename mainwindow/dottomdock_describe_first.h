// DottomDock_Describe_part1: the clock and last cycle time of the bottom bar, repainted by the task ticker
// every 100 ms.
#pragma once

#include <QWidget>

class DottomDock_Describe_part1 : public QWidget
{
    Q_OBJECT
public:
    explicit DottomDock_Describe_part1(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

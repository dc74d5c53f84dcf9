// Description area of the bottom bar.
#include "mainwindow/dottomdock_describe.h"

#include <QHBoxLayout>

#include "mainwindow/dottomdock_describe_first.h"

// Lays the clock and cycle-time painter edge to edge in the strip; Qt parentage owns the painter,
// so nothing is deleted here.
DottomDock_Describe::DottomDock_Describe(QWidget *parent)
    : QWidget(parent), part1_(new DottomDock_Describe_part1(this))
{
    setMinimumWidth(300);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(part1_);
}

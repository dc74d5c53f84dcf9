// Clock and cycle time painter.
#include "mainwindow/dottomdock_describe_first.h"

#include <QDateTime>
#include <QPainter>

#include "mainwindow/docktexts.h"
#include "mainwindow/wizardhost.h"

DottomDock_Describe_part1::DottomDock_Describe_part1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DottomDock_Describe_part1"));
    setFixedHeight(60);
}

void DottomDock_Describe_part1::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setFont(QFont(QStringLiteral("SimHei"), 12));
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignVCenter,
                         DockTexts::ClockText(QDateTime::currentDateTime()));
        painter.drawText(QRect(0, 30, 100, 30), Qt::AlignLeft | Qt::AlignVCenter,
                         DockTexts::CycleText(WizardHost::Instance()->LastCycleTime()));
    }
    QWidget::paintEvent(event);
}

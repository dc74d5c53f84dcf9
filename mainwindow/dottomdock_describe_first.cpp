// Clock and cycle time painter.
#include "mainwindow/dottomdock_describe_first.h"

#include <QDateTime>
#include <QPainter>
#include <QStyle>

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
        // The cycle time over the width of the field and through the program's style: in every language
        // its caption and the whole number with its unit show, made smaller rather than cut.
        style()->drawItemText(&painter, QRect(0, 30, width(), 30), Qt::AlignLeft | Qt::AlignVCenter, palette(), true,
                              DockTexts::CycleText(WizardHost::Instance()->LastCycleTime()), QPalette::NoRole);
    }
    QWidget::paintEvent(event);
}

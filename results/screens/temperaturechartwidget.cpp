// Temperature chart screen: a titled window with a close button until the plots exist.
#include "results/screens/temperaturechartwidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TemperatureChartWidget::TemperatureChartWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::Window);
    resize(800, 600);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("温度波形图"), this), 1, Qt::AlignCenter);
    auto *close = new QPushButton(tr("返回"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void TemperatureChartWidget::StartRealTime()
{
    realTime_ = true;
}

// HardwareConfigurationWidget: a titled page until its content exists.
#include "settings/hardwareconfigurationwidget.h"

#include <QLabel>
#include <QVBoxLayout>

HardwareConfigurationWidget::HardwareConfigurationWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("硬件配置"), this), 1, Qt::AlignCenter);
    hide();
}

// WizardParaWidget: a titled page until its content exists.
#include "settings/wizardparawidget.h"

#include <QLabel>
#include <QVBoxLayout>

WizardParaWidget::WizardParaWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("参数设置向导"), this), 1, Qt::AlignCenter);
    hide();
}

// HelpWidget: a titled page until its content exists.
#include "settings/helpwidget.h"

#include <QLabel>
#include <QVBoxLayout>

HelpWidget::HelpWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("帮助"), this), 1, Qt::AlignCenter);
    hide();
}

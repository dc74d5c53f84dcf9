// Settings dialog: a titled box with a close button until the tabs exist.
#include "settings/systemparamdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SystemParamDialog::SystemParamDialog(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::Dialog);
    setFixedSize(600, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("系统参数"), this), 1, Qt::AlignCenter);
    auto *close = new QPushButton(tr("确定"), this);
    close->setObjectName(QStringLiteral("okbtn"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Time pop-up of the pickers; it is destroyed when it closes.
#include "widgets/_rollingtime.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/boxstacking.h"
#include "widgets/rollingboxy.h"

_RollingTime::_RollingTime(QWidget *parent)
    : QDialog(parent),
      hour_(new RollingBoxY(0, 0, 23, this)),
      minute_(new RollingBoxY(1, 0, 59, this)),
      second_(new RollingBoxY(2, 0, 59, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("rollingbox"));
    setStyleSheet(QStringLiteral("QDialog#rollingbox{background-color: white;}"));
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    BoxStacking::KeepAboveOpener(this);

    auto *wheels = new QHBoxLayout;
    wheels->setSpacing(0);
    wheels->setContentsMargins(0, 0, 0, 0);
    for (RollingBoxY *wheel : {hour_, minute_, second_}) {
        wheel->setFixedSize(50, 200);
        wheels->addWidget(wheel);
    }

    auto *strip = new QWidget(this);
    strip->setFixedSize(150, 60);
    const QFont font(QStringLiteral("SimHei"), 12);
    auto *confirm = new QPushButton(tr("确定"), strip);
    confirm->setObjectName(QStringLiteral("okbtn"));
    confirm->setStyleSheet(QStringLiteral("color:#2687F2;border: none;background-color: transparent;"));
    auto *cancel = new QPushButton(tr("取消"), strip);
    cancel->setObjectName(QStringLiteral("cancelbtn"));
    cancel->setStyleSheet(QStringLiteral("color:black;border: none;background-color: transparent;"));
    for (QPushButton *button : {confirm, cancel}) {
        button->setFlat(true);
        button->setFixedHeight(30);
        button->setFont(font);
    }
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 10, 0);
    row->addStretch();
    row->addWidget(confirm);
    row->addSpacing(15);
    row->addWidget(cancel);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(wheels);
    column->addWidget(strip);
    setFixedSize(150, 260);

    connect(confirm, &QPushButton::clicked, this, &_RollingTime::addDayTime);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void _RollingTime::setTime(const QTime &time)
{
    hour_->setValue(time.hour());
    minute_->setValue(time.minute());
    second_->setValue(time.second());
}

QTime _RollingTime::time() const { return QTime(hour_->readValue(), minute_->readValue(), second_->readValue()); }

void _RollingTime::addDayTime()
{
    emit confirmOnClicked(time());
    accept();
}

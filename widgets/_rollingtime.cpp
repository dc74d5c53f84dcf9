// Time pop-up of the pickers; it is destroyed when it closes.
#include "widgets/_rollingtime.h"

#include <QFrame>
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
    wheels->addStretch();
    for (RollingBoxY *wheel : {hour_, minute_, second_}) {
        wheel->setFixedSize(50, 200);
        wheels->addWidget(wheel);
    }
    wheels->addStretch();

    auto *strip = new QWidget(this);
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
    // The captions keep clear of the edge on both sides; where a language's two captions need more than
    // the three wheels' width, the pop-up is made wider to take them whole.
    constexpr int kMargin = 10;
    constexpr int kGap = 15;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(confirm);
    row->addSpacing(kGap);
    row->addWidget(cancel);
    const int width =
        qMax(150, kMargin + confirm->sizeHint().width() + kGap + cancel->sizeHint().width() + kMargin);
    strip->setFixedSize(width, 60);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(wheels);
    column->addWidget(strip);
    setFixedSize(width, 260);

    // White on the white calendar it opens over, the pop-up needs an edge of its own, or the calendar's
    // day numbers beside it read as part of it; a dialog's style sheet draws no border, so a frame over
    // the wheels and the strip draws it, and lets every touch through to them.
    auto *edge = new QFrame(this);
    edge->setObjectName(QStringLiteral("rollingedge"));
    edge->setStyleSheet(
        QStringLiteral("QFrame#rollingedge{border: 1px solid rgba(0, 0, 0, 0.5);background-color: transparent;}"));
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    edge->setGeometry(0, 0, width, 260);
    edge->raise();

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

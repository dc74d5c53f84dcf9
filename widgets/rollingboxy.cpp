// Rolling wheel: forwards touches to its model, animates the settle and paints the visible numbers.
#include "widgets/rollingboxy.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTime>
#include <QWheelEvent>

namespace {
int StartValue(int kind)
{
    const QTime now = QTime::currentTime();
    return kind == 0 ? now.hour() : kind == 1 ? now.minute() : now.second();
}
}  // namespace

RollingBoxY::RollingBoxY(int kind, int minimum, int maximum, QWidget *parent)
    : QWidget(parent),
      kind_(kind),
      model_(minimum, maximum, StartValue(kind)),
      animation_(new QPropertyAnimation(this, "deviation", this))
{
    animation_->setDuration(300);
    animation_->setEasingCurve(QEasingCurve::OutQuad);
    animation_->setEndValue(0);
    setStyleSheet(QStringLiteral("background-color: white;"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

void RollingBoxY::setDeviation(int deviation)
{
    model_.setDeviation(deviation);
    update();
}

void RollingBoxY::setValue(int value)
{
    model_.setValue(value);
    update();
}

void RollingBoxY::mousePressEvent(QMouseEvent *event)
{
    animation_->stop();
    model_.Press(event->pos().y());
}

void RollingBoxY::mouseMoveEvent(QMouseEvent *event)
{
    if (!model_.Move(event->pos().y(), height()))
        return;
    emit deviationChange(RollingWheelModel::ReportedDeviation(model_.deviation(), height()));
    update();
}

void RollingBoxY::mouseReleaseEvent(QMouseEvent *)
{
    RollingWheelModel::Settle settle;
    if (model_.Release(height(), &settle))
        Apply(settle);
}

void RollingBoxY::wheelEvent(QWheelEvent *event)
{
    Apply(model_.Wheel(event->angleDelta().y(), height()));
    update();
}

void RollingBoxY::Apply(const RollingWheelModel::Settle &settle)
{
    if (!settle.changed)
        return;
    if (settle.hasFrom) {
        animation_->setStartValue(settle.from);
        animation_->setEndValue(0);
    }
    emit currentValueChanged(model_.value());
    animation_->start();
}

QString RollingBoxY::Unit() const
{
    return kind_ == 0 ? tr("时") : kind_ == 1 ? tr("分") : tr("秒");
}

void RollingBoxY::paintEvent(QPaintEvent *)
{
    model_.RollOver(height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("SimHei"), 12));
    const QString unit = Unit();
    for (const RollingWheelModel::Item &item : model_.Items(height())) {
        const RollingWheelModel::ItemPlace place = RollingWheelModel::Place(item.offset, height());
        QColor ink(Qt::black);
        ink.setAlpha(place.alpha);
        painter.setPen(ink);
        painter.drawText(QRect(0, place.top, width() - 1, place.height), Qt::AlignCenter,
                         QString::number(item.number) + unit);
    }
    const int eighth = (height() - 1) / 8;
    painter.setPen(QPen(QColor(70, 144, 249), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(0, 3 * eighth, width() - 1, 3 * eighth);
    painter.drawLine(0, 5 * eighth, width() - 1, 5 * eighth);
}

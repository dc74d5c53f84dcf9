// Long press: a single-shot timer started by the press and stopped by the release.
#include "mainwindow/longpressfilter.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

// Starts a single-shot timer on a press and stops it on release, cancel or hide, so a hold lasting
// holdMs emits longPressed once. A new press restarts the count.
LongPressFilter::LongPressFilter(QWidget *target, int holdMs) : QObject(target), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(holdMs);
    connect(timer_, &QTimer::timeout, this, &LongPressFilter::longPressed);
    target->installEventFilter(this);
}

bool LongPressFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        timer_->start();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Hide:
        timer_->stop();
        break;
    default:
        break;
    }
    // The base filter returns false, so the watched widget still receives its events and keeps its
    // normal click behaviour.
    return QObject::eventFilter(watched, event);
}

// The first-paint watch of a widget.
#include "widgets/paintwatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

PaintWatch::PaintWatch(QWidget *widget, std::function<void()> painted)
    : QObject(widget), painted_(std::move(painted))
{
    widget->installEventFilter(this);
}

void PaintWatch::Once(QWidget *widget, std::function<void()> painted)
{
    new PaintWatch(widget, std::move(painted));
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !seen_) {
        seen_ = true;
        watched->removeEventFilter(this);
        // The paint is done and on its way to the screen once the event loop comes back here.
        QTimer::singleShot(0, this, [this] {
            painted_();
            deleteLater();
        });
    }
    return QObject::eventFilter(watched, event);
}

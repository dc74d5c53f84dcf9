// The fitting style: measured with the painter's font in the rectangle the control's style gives the
// text, so what fits here shows whole on the screen.
#include "widgets/kitstyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include "widgets/captionfit.h"
#include "widgets/kitcaption.h"

namespace {
const char PictureEdgeProperty[] = "kitPictureEdge";
const char PictureExtentProperty[] = "kitPictureExtent";

std::function<void(const KitStyle::Drawn &)> &Watcher()
{
    static std::function<void(const KitStyle::Drawn &)> watcher;
    return watcher;
}

// A wrapping text fitted by size alone: the largest size at which its wrapped lines fit.
KitCaption::Shown Wrapped(const QString &text, const QFont &font, const QRect &box, int flags)
{
    QFont sized(font);
    for (int size = QFontInfo(font).pixelSize(); size >= CaptionFit::SmallestPixelSize; --size) {
        sized.setPixelSize(size);
        if (KitStyle::Fits(text, sized, box, flags))
            return {text, sized, box, true};
    }
    return {text, sized, box, true};
}
}  // namespace

KitStyle::KitStyle(const QString &baseKey) : QProxyStyle(baseKey)
{
}

void KitStyle::Install()
{
    if (qobject_cast<KitStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new KitStyle(QApplication::style()->objectName()));
}

void KitStyle::KeepCaptionClear(QWidget *control, Qt::Edge edge, int extent)
{
    control->setProperty(PictureEdgeProperty, int(edge));
    control->setProperty(PictureExtentProperty, extent);
    control->update();
}

QRect KitStyle::PictureArea(const QWidget *control)
{
    const QVariant edge = control->property(PictureEdgeProperty);
    if (!edge.isValid())
        return QRect();
    const int extent = control->property(PictureExtentProperty).toInt();
    const QRect all = control->rect();
    switch (edge.toInt()) {
    case Qt::TopEdge:
        return QRect(all.left(), all.top(), all.width(), extent);
    case Qt::LeftEdge:
        return QRect(all.left(), all.top(), extent, all.height());
    case Qt::RightEdge:
        return QRect(all.right() + 1 - extent, all.top(), extent, all.height());
    case Qt::BottomEdge:
        return QRect(all.left(), all.bottom() + 1 - extent, all.width(), extent);
    }
    return QRect();
}

QRect KitStyle::CaptionBox(const QWidget *control, const QRect &box)
{
    const QRect picture = PictureArea(control);
    if (picture.isEmpty() || !picture.intersects(box))
        return box;
    QRect free(box);
    switch (control->property(PictureEdgeProperty).toInt()) {
    case Qt::TopEdge:
        free.setTop(picture.bottom() + 1);
        break;
    case Qt::LeftEdge:
        free.setLeft(picture.right() + 1);
        break;
    case Qt::RightEdge:
        free.setRight(picture.left() - 1);
        break;
    case Qt::BottomEdge:
        free.setBottom(picture.top() - 1);
        break;
    }
    return free;
}

bool KitStyle::Fits(const QString &text, const QFont &font, const QRect &box, int flags)
{
    if (!(flags & Qt::TextWordWrap))
        return KitCaption::FitsAsGiven(text, font, box);
    const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

void KitStyle::SetWatcher(std::function<void(const Drawn &)> watcher)
{
    Watcher() = std::move(watcher);
}

void KitStyle::Tell(const Drawn &drawn)
{
    if (Watcher())
        Watcher()(drawn);
}

void KitStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                            const QString &text, QPalette::ColorRole textRole) const
{
    QPaintDevice *device = painter->device();
    const QWidget *widget =
        device && device->devType() == QInternal::Widget ? static_cast<const QWidget *>(device) : nullptr;
    const QFont font = painter->font();
    KitCaption::Shown shown{text, font, rect, false};
    if (KitCaption::Fitting() && !text.isEmpty()) {
        const QRect box = widget ? CaptionBox(widget, rect) : rect;
        const bool clear = box == rect
                           || box.contains(QProxyStyle::itemTextRect(QFontMetrics(font), rect, flags, enabled, text));
        if (!clear || !Fits(text, font, rect, flags)) {
            shown = (flags & Qt::TextWordWrap) ? Wrapped(text, font, box, flags) : KitCaption::In(text, font, box);
            shown.box = box;
        }
    }
    Tell({widget, rect, shown.box, text, shown.text, shown.font, flags});
    if (shown.box == rect && shown.text == text && shown.font == font) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    painter->save();
    painter->setFont(shown.font);
    QProxyStyle::drawItemText(painter, shown.box, flags, palette, enabled, shown.text, textRole);
    painter->restore();
}

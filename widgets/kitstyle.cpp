// The fitting style: measured with the painter's font in the rectangle the control's style gives the
// text, so what fits here shows whole on the screen.
#include "widgets/kitstyle.h"

#include <QApplication>
#include <QComboBox>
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

// A closed combo box, or a row of its open list.
bool InCombo(const QWidget *widget)
{
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) || up->inherits("QComboBoxPrivateContainer"))
            return true;
    }
    return false;
}

std::function<void(const KitStyle::Drawn &)> &Watcher()
{
    static std::function<void(const KitStyle::Drawn &)> watcher;
    return watcher;
}

// A text of Han or kana wrapped on lines broken where a reader breaks them, made smaller down to the
// readable size, then also between Han characters, then also inside kana, then smaller still; not
// fitted when none fits.
KitCaption::Shown WrappedCjk(const QString &text, const QFont &font, const QRect &box, int flags)
{
    const int given = QFontInfo(font).pixelSize();
    const int readable = qMax(int(CaptionFit::SmallestPixelSize), qMin(given, int(CaptionFit::ReadablePixelSize)));
    QFont sized(font);
    using Places = CaptionFit::Places;
    const struct
    {
        Places places;
        int largest, smallest;
    } steps[] = {{Places::Reader, given, readable},
                 {Places::AlsoBetweenHan, given, readable},
                 {Places::AlsoInsideKana, given, readable},
                 {Places::AlsoInsideKana, readable - 1, CaptionFit::SmallestPixelSize}};
    for (const auto &step : steps) {
        for (int size = step.largest; size >= step.smallest; --size) {
            sized.setPixelSize(size);
            const QString lines = CaptionFit::Wrap(text, QFontMetrics(sized), box.width(), step.places);
            if (!lines.isNull() && KitStyle::Fits(lines, sized, box, flags))
                return {lines, sized, box, true};
        }
    }
    return {QString(), font, box, false};
}

// A wrapping text fitted by size: the largest size at which its wrapped lines fit. Qt wraps Latin
// texts at blanks; a text of Han or kana would be wrapped between any two characters, so it is broken
// where a reader breaks it.
KitCaption::Shown Wrapped(const QString &text, const QFont &font, const QRect &box, int flags)
{
    if (CaptionFit::HasCjk(text)) {
        const KitCaption::Shown cjk = WrappedCjk(text, font, box, flags);
        if (cjk.fitted)
            return cjk;
    }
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
        // Qt would wrap a text of Han or kana between any two characters: it is broken as a reader does.
        const bool wrapsCjk = (flags & Qt::TextWordWrap) && CaptionFit::HasCjk(text)
                              && !KitCaption::FitsAsGiven(text, font, rect);
        if (!clear || wrapsCjk || !Fits(text, font, rect, flags)) {
            if (flags & Qt::TextWordWrap) {
                shown = Wrapped(text, font, box, flags);
            } else if (InCombo(widget)) {
                // A combo box's choice stays on one line, made smaller down to the readable size; only a
                // choice too wide for that takes two lines, broken between words.
                const int line = QFontMetrics(font).height();
                const QRect one = box.height() > line
                                      ? QRect(box.left(), box.top() + (box.height() - line) / 2, box.width(), line)
                                      : box;
                shown = KitCaption::In(text, font, one);
                const int readable = qMin(int(CaptionFit::ReadablePixelSize), QFontInfo(font).pixelSize());
                if (QFontInfo(shown.font).pixelSize() < readable)
                    shown = KitCaption::In(text, font, box);
            } else {
                shown = KitCaption::In(text, font, box);
            }
            shown.box = box;
        }
    }
    Tell({widget, rect, shown.box, text, shown.text, shown.font, flags, QFontInfo(font).pixelSize()});
    if (shown.box == rect && shown.text == text && shown.font == font) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    painter->save();
    painter->setFont(shown.font);
    QProxyStyle::drawItemText(painter, shown.box, flags, palette, enabled, shown.text, textRole);
    painter->restore();
}

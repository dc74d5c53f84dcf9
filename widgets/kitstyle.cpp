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

namespace {
// Fits each text into its box before the base style paints it. KeepCaptionClear stores a picture's
// edge and extent as dynamic properties on the control, and drawItemText reads them back through
// CaptionBox to cut that area off the box. When the text does not fit what is left, CaptionFit
// supplies a smaller or broken one; Tell then reports the result and the base style draws it. The
// watcher is a single function shared by the whole program.
const char PictureEdgeProperty[] = "kitPictureEdge";
const char PictureExtentProperty[] = "kitPictureExtent";

// A closed combo box, or a row of its open list.
bool InCombo(const QWidget *widget)
{
    // The walk starts at the widget itself and climbs, so anything inside a combo box or its list
    // container counts too, and a null widget gives false. The container is a private Qt class,
    // hence the match by name.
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
}  // namespace

KitStyle::KitStyle(const QString &baseKey) : QProxyStyle(baseKey)
{
}

void KitStyle::Install()
{
    if (qobject_cast<KitStyle *>(QApplication::style()))
        return;
    // The base style is made anew from its name, because setStyle deletes the style it replaces
    // and the proxy must not depend on that one.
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
    // An unset property reads as an invalid QVariant, which tells a control that never asked for a
    // clear area from one that stored an edge.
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
        // QRect::right() is left + width - 1, hence the + 1: in a control 100 wide with an extent
        // of 20 the area starts at 99 + 1 - 20 = 80 and ends at 99.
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
        // Only the side next to the picture moves, the opposite one stays: a picture 20 high at
        // the top ends at row 19, so the text's box starts at row 20.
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
    CaptionFit::Shown shown{text, font, rect, false};
    if (CaptionFit::Fitting() && !text.isEmpty()) {
        const QRect box = widget ? CaptionBox(widget, rect) : rect;
        // A cut box need not change the drawing. If the text's own rectangle already misses the
        // picture, it is drawn where it was: a text 40 wide, centred in 100, covers 30 to 69 and
        // is clear of a picture at 0 to 19.
        const bool clear = box == rect
                           || box.contains(QProxyStyle::itemTextRect(QFontMetrics(font), rect, flags, enabled, text));
        // Qt would wrap a text of Han or kana between any two characters: it is broken as a reader does.
        const bool wrapsCjk = (flags & Qt::TextWordWrap) && CaptionFit::HasCjk(text)
                              && !CaptionFit::FitsAsGiven(text, font, rect);
        if (!clear || wrapsCjk || !CaptionFit::FitsDrawnWith(text, font, rect, flags)) {
            if (flags & Qt::TextWordWrap) {
                shown = CaptionFit::ShownWrapped(text, font, box, flags);
            } else if (InCombo(widget)) {
                // A combo box's choice stays on one line, made smaller down to the readable size; only a
                // choice too wide for that takes two lines, broken between words.
                const int line = QFontMetrics(font).height();
                // Fitting in a strip one line high leaves no room for a second line. In a box 40
                // high with a line of 16 the strip starts 12 below the top.
                const QRect one = box.height() > line
                                      ? QRect(box.left(), box.top() + (box.height() - line) / 2, box.width(), line)
                                      : box;
                shown = CaptionFit::ShownIn(text, font, one);
                // The limit is never above the painter's own size, so a font that was given small
                // is not sent to two lines for that alone.
                const int readable = qMin(int(CaptionFit::ReadablePixelSize), QFontInfo(font).pixelSize());
                if (QFontInfo(shown.font).pixelSize() < readable)
                    shown = CaptionFit::ShownIn(text, font, box);
            } else {
                shown = CaptionFit::ShownIn(text, font, box);
            }
            // The strip above served only for measuring; the text is drawn in the whole box, where
            // its alignment flags place it.
            shown.box = box;
        }
    }
    Tell({widget, rect, shown.box, text, shown.text, shown.font, flags, QFontInfo(font).pixelSize()});
    if (shown.box == rect && shown.text == text && shown.font == font) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    // The caller goes on using this painter, so the fitted font must not carry over to the texts
    // it draws next.
    painter->save();
    painter->setFont(shown.font);
    QProxyStyle::drawItemText(painter, shown.box, flags, palette, enabled, shown.text, textRole);
    painter->restore();
}

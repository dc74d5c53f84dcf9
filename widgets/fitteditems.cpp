// Fitted items: the text is fitted as the kit fits a caption, and the watcher of the style is told.
#include "widgets/fitteditems.h"

#include <QApplication>
#include <QFontInfo>
#include <QPaintDevice>
#include <QPainter>

#include "widgets/captionfit.h"
#include "widgets/kitstyle.h"

FittedItems::FittedItems(QObject *parent, Room room) : QStyledItemDelegate(parent), room_(room)
{
}

QRect FittedItems::TextBox(const QStyleOptionViewItem &item, const QWidget *widget, Room room)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // The style's text box is as tall as the text's one line (as wide as the cell where it is wider).
    const QRect box = room == Room::WholeCell ? item.rect : style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    return box.adjusted(margin, 0, -margin, 0);
}

void FittedItems::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect box = TextBox(item, widget, room_);
    const QString given = item.text;
    const CaptionFit::Shown shown = CaptionFit::ShownIn(given, item.font, box);
    // A text that fits in whole pixels is not cut short for the fraction of a pixel its letters may
    // take beyond them.
    item.textElideMode = Qt::ElideNone;
    if (shown.fitted) {
        // Drawn on the lines as fitted (the style parts lines at line separators): the style's own
        // wrapping would part a line a fraction of a pixel too wide inside a word.
        item.text = QString(shown.text).replace(QLatin1Char('\n'), QChar::LineSeparator);
        item.font = shown.font;
        item.features &= ~QStyleOptionViewItem::WrapText;
    }
    QPaintDevice *device = painter->device();
    const QWidget *painted =
        device && device->devType() == QInternal::Widget ? static_cast<const QWidget *>(device) : nullptr;
    KitStyle::Tell({painted, box, box, given, shown.text, item.font, int(item.displayAlignment),
                    QFontInfo(option.font).pixelSize()});
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

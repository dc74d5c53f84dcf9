// The kit's combo box.
#include "widgets/combobox.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QListView>
#include <QStyledItemDelegate>

#include "widgets/kitcaption.h"
#include "widgets/kitstyle.h"

namespace {
// Popup rows: an item too wide for its row shows smaller or on two lines instead of cut short.
class FittedItems : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The view draws the text inside the focus frame's margin on either side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
        const QString given = item.text;
        const KitCaption::Shown shown = KitCaption::In(given, item.font, box);
        if (shown.fitted) {
            item.text = shown.text;
            item.font = shown.font;
            item.textElideMode = Qt::ElideNone;
            item.features |= QStyleOptionViewItem::WrapText;
        }
        QPaintDevice *device = painter->device();
        const QWidget *painted =
            device && device->devType() == QInternal::Widget ? static_cast<const QWidget *>(device) : nullptr;
        KitStyle::Tell({painted, box, box, given, item.text, item.font, int(item.displayAlignment),
                        QFontInfo(option.font).pixelSize()});
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }
};
}  // namespace

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent), listView_(new QListView(this))
{
    // An own view lets style-sheet item heights take effect and gives the font helper a handle.
    setView(listView_);
    listView_->setItemDelegate(new FittedItems(listView_));
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress)
            emit clicked();
        else if (event->type() == QEvent::Wheel)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// Rows of a list or cells of a table whose text, too wide for its box, shows smaller or on two lines
// broken between words instead of cut short with an ellipsis or wrapped inside a word.
#pragma once

#include <QRect>
#include <QStyledItemDelegate>

class FittedItems : public QStyledItemDelegate
{
public:
    // Where an item's text is fitted: in the box the style gives its text on one line (a list's rows),
    // or in the whole cell, where a text may take two lines when the cell is tall enough (a table's).
    enum class Room { TextLine, WholeCell };

    explicit FittedItems(QObject *parent, Room room = Room::TextLine);

    // The box the item's text is fitted into: the style's text box, or the cell, less the margin the
    // view keeps inside the focus frame on either side.
    static QRect TextBox(const QStyleOptionViewItem &item, const QWidget *widget, Room room = Room::TextLine);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    Room room_;
};

// The shared frame and button row of the kit's boxes.
#include "widgets/boxpainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QWidget>

void PaintBoxFrame(QPainter &painter, const QWidget *box, const QRect &titleRect, const QString &title)
{
    painter.setFont(QFont(QStringLiteral("SimHei"), 15));
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, box->width(), 60), QColor(0x35, 0x3D, 0x45));
    painter.fillRect(QRect(0, 60, box->width(), box->height() - 60), QColor(0x26, 0x2E, 0x34));
    painter.setPen(Qt::white);
    // The title's place, wider to the right where the language's title needs it ("Password"), never
    // past the header's middle; drawn through the style, which makes a still longer title smaller.
    const int needed = QFontMetrics(painter.font()).horizontalAdvance(title) + 4;
    QRect place(titleRect);
    place.setWidth(qBound(titleRect.width(), needed, qMax(titleRect.width(), box->width() / 2 - titleRect.left())));
    box->style()->drawItemText(&painter, place, Qt::AlignCenter, box->palette(), true, title);
}

int BoxButtonTop(int height)
{
    return (height + 240) / 2;
}

void PlaceBoxButtonPair(QWidget *cancel, QWidget *confirm, int width, int height)
{
    cancel->move((width - 30) / 2 - 135, BoxButtonTop(height));
    confirm->move((width + 30) / 2, BoxButtonTop(height));
}

void PaintBoxMessage(QPainter &painter, const QWidget *box, const QRect &area, const QString &message)
{
    // No text role: the style draws with the pen the caller chose.
    box->style()->drawItemText(&painter, area, Qt::AlignCenter | Qt::TextWordWrap, box->palette(), true, message,
                               QPalette::NoRole);
}

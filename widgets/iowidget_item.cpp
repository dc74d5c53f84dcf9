// One IO lamp.
#include "widgets/iowidget_item.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "widgets/captionfit.h"

IOWidget_Item::IOWidget_Item(int index, bool isInput, QWidget *parent)
    : QPushButton(parent), isInput_(isInput), index_(index)
{
    setFixedSize(60, 60);
    setStyleSheet(QStringLiteral("outline:0px;border:none;font-size:20px;color:white;background-color:transparent;"));
}

void IOWidget_Item::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void IOWidget_Item::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

namespace {
constexpr int LampWidth = 60;
constexpr int WidestLamp = 120;

QFont NameFont()
{
    return QFont(QStringLiteral("SimHei"), 10);
}

// The name's box in a lamp `width` wide and how it is drawn in it: the strip under the lamp, or the
// taller one for two lines.
CaptionFit::Result NameInStrip(const QString &name, const QFont &font, int width, QRect *box)
{
    const int pixelSize = QFontInfo(font).pixelSize();
    *box = QRect(0, 40, width, 20);
    const CaptionFit::Result oneLine = CaptionFit::Fit(name, font, pixelSize, box->size());
    if (oneLine.fits)
        return oneLine;
    *box = QRect(0, 34, width, 26);
    return CaptionFit::Fit(name, font, pixelSize, box->size());
}
}  // namespace

void IOWidget_Item::setText(const QString &name)
{
    QPushButton::setText(name);
    setFixedSize(WidthFor(name), 60);
}

int IOWidget_Item::WidthFor(const QString &name)
{
    return qBound(LampWidth, QFontMetrics(NameFont()).horizontalAdvance(name) + 2, WidestLamp);
}

QRect IOWidget_Item::LabelBox(const QString &name)
{
    QRect box;
    NameInStrip(name, NameFont(), WidthFor(name), &box);
    return box;
}

void IOWidget_Item::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const QColor colour = lit_ ? QColor(Qt::green) : QColor(Qt::red);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse((width() - 36) / 2, 0, 36, 36);
        // Longer signal names (Japanese, English) go smaller or onto two lines instead of being cut; two
        // lines take the room from just under the lamp to the bottom edge. The program's style fits the
        // name into its box, as it does every text.
        const QFont font = NameFont();
        QRect label;
        NameInStrip(text(), font, width(), &label);
        painter.setFont(font);
        painter.setPen(Qt::white);
        style()->drawItemText(&painter, label, Qt::AlignCenter, palette(), true, text(), QPalette::NoRole);
    }
    QWidget::paintEvent(event);
}

// One IO lamp.
#include "widgets/iowidget_item.h"

#include <QFontInfo>
#include <QPainter>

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
// The name's box and how it is drawn in it: the strip under the lamp, or the taller one for two lines.
CaptionFit::Result FitName(const QString &name, const QFont &font, QRect *box)
{
    const int pixelSize = QFontInfo(font).pixelSize();
    *box = QRect(0, 40, 60, 20);
    const CaptionFit::Result oneLine = CaptionFit::Fit(name, font, pixelSize, box->size());
    if (oneLine.fits)
        return oneLine;
    *box = QRect(0, 34, 60, 26);
    return CaptionFit::Fit(name, font, pixelSize, box->size());
}
}  // namespace

QRect IOWidget_Item::LabelBox(const QString &name)
{
    QRect box;
    FitName(name, QFont(QStringLiteral("SimHei"), 10), &box);
    return box;
}

void IOWidget_Item::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const QColor colour = lit_ ? QColor(Qt::green) : QColor(Qt::red);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse(12, 0, 36, 36);
        // Longer signal names (Japanese, English) go smaller or onto two lines instead of being cut; two
        // lines take the room from just under the lamp to the bottom edge.
        QFont font(QStringLiteral("SimHei"), 10);
        QRect label;
        const CaptionFit::Result fitted = FitName(text(), font, &label);
        font.setPixelSize(fitted.pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, fitted.text);
    }
    QWidget::paintEvent(event);
}

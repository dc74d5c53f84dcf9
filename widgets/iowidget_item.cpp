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

QRect IOWidget_Item::LabelBox(const QString &name)
{
    const QRect oneLine(0, 40, 60, 20);
    QFont font(QStringLiteral("SimHei"), 10);
    if (CaptionFit::Fit(name, font, QFontInfo(font).pixelSize(), oneLine.size()).fits)
        return oneLine;
    return QRect(0, 34, 60, 26);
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
        const QRect label = LabelBox(text());
        QFont font(QStringLiteral("SimHei"), 10);
        const CaptionFit::Result fitted =
            CaptionFit::Fit(text(), font, QFontInfo(font).pixelSize(), label.size());
        font.setPixelSize(fitted.pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, fitted.text);
    }
    QWidget::paintEvent(event);
}

// Keypad background painting.
#include "widgets/keypadpainting.h"

#include <QPainter>
#include <QWidget>

void PaintKeypadBackground(QWidget *keypad)
{
    QPainter painter(keypad);
    // Opaque: a pad opens over buttons and fields, which must not show between its keys.
    painter.fillRect(keypad->rect(), QColor(255, 251, 240));
    painter.setPen(QColor(0x19, 0x15, 0x32));
    painter.drawRect(0, 0, keypad->width() - 1, keypad->height() - 1);
}

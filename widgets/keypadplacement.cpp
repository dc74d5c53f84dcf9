// Keypad placement beside a field.
#include "widgets/keypadplacement.h"

QPoint KeypadPlacement::Position(const QRect &field, const QSize &keypad, const QSize &container, int screenHeight)
{
    const int kw = keypad.width();
    const int kh = keypad.height();
    const int cw = container.width();
    const int ch = container.height();
    const int h = field.height();
    const int below = field.y() + h + 5;

    int x = field.x();
    if (x + kw > cw)
        x = cw - kw;
    int y = below;
    // Near the bottom of the panel the pad opens above the field.
    if (below + kh > screenHeight - 50)
        y = below - kh - 45;
    if (y + kh > ch)
        y = ch - kh;
    if (y + kh < ch)
        return QPoint(x, y);
    return QPoint(x, below - kh - h - 10);
}

// Keypad placement beside a field.
#include "widgets/keypadplacement.h"

// Works out a keypad's top-left corner from rectangles and sizes alone, touching no widget.
// Position stays in the container's coordinates and always gives a point, while BesideBox works on
// the screen and may refuse, leaving `at` unwritten.
QPoint KeypadPlacement::Position(const QRect &field, const QSize &keypad, const QSize &container, int screenHeight)
{
    const int kw = keypad.width();
    const int kh = keypad.height();
    const int cw = container.width();
    const int ch = container.height();
    const int h = field.height();
    const int below = field.y() + h + 5;

    int x = field.x();
    // A pad 300 wide for a field at x 700 in a container 800 wide moves left to 500.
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
    // Reached when the pad would end exactly on the container's bottom edge, as the clamp above
    // leaves it. The sum comes to field.y() - kh - 5, so the pad ends 5 pixels above the field.
    return QPoint(x, below - kh - h - 10);
}

bool KeypadPlacement::BesideBox(const QRect &box, const QRect &field, const QSize &keypad, const QRect &screen,
                                QPoint *at)
{
    constexpr int Gap = 5;
    // For a pad wider than the screen, qMax keeps the upper bound from dropping below the lower
    // one, and the pad starts at the left edge.
    const int x = qBound(screen.left(), field.x(), qMax(screen.left(), screen.right() + 1 - keypad.width()));
    const int below = box.bottom() + 1 + Gap;
    if (below + keypad.height() <= screen.bottom() + 1) {
        *at = QPoint(x, below);
        return true;
    }
    const int above = box.top() - Gap - keypad.height();
    if (above >= screen.top()) {
        *at = QPoint(x, above);
        return true;
    }
    return false;
}

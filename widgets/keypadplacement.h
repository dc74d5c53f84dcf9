// Where an on-screen keypad opens next to the field that was tapped: below it, or above it near the
// bottom of the panel, shifted left to stay inside its container.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class KeypadPlacement
{
public:
    // field: the field's geometry in the container's coordinates (for fields whose keypad goes into the
    // grandparent, the parent's position already added); keypad, container: the two sizes;
    // screenHeight: the layout height of the panel.
    static QPoint Position(const QRect &field, const QSize &keypad, const QSize &container, int screenHeight);

    // Where a keypad that would hide the buttons of the box it types into opens instead, in screen
    // coordinates: just below the box (`box`, the box's frame on `screen`), else just above it, at the
    // field's left edge kept on the screen; false when the screen has no room for it either way.
    static bool BesideBox(const QRect &box, const QRect &field, const QSize &keypad, const QRect &screen,
                          QPoint *at);
};

// Flat push button in one of the two signal colours: red for cancelling or dangerous actions, blue else.
#pragma once

#include <QPushButton>

class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    // colour 1 gives red ("#F24C3F"), every other value blue ("#2687F2").
    ColorButton(const QString &text, QWidget *parent, int colour);

    static QString StyleSheetFor(int colour);
};

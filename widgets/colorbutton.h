// Flat push button in one of the two signal colours: red for cancelling or dangerous actions, blue else.
#pragma once

#include <QPushButton>

#include "widgets/kitcaption.h"

class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    // colour 1 gives red ("#F24C3F"), every other value blue ("#2687F2").
    ColorButton(const QString &text, QWidget *parent, int colour);

    static QString StyleSheetFor(int colour);

protected:
    // A text too wide for the button at its style's size is shown smaller instead of cut.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    KitCaption::Memo caption_;
};

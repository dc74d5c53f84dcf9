// What the kit's buttons, check boxes and field captions show of their texts: the text as given at the
// control's own font when it fits, else the same text smaller (on two lines when the control is tall
// enough) in the same place, so no language's text is cut and no control moves or grows.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QStyleOptionButton;

class KitCaption
{
public:
    struct Shown
    {
        QString text;  // with a line break when it takes two lines
        QFont font;
        QRect box;             // where the style puts the text
        bool fitted = false;   // false: the text and font as given
    };

    // `text` in `font` inside `box`: as given when every line fits, else fitted by CaptionFit.
    static Shown In(const QString &text, const QFont &font, const QRect &box);

    static Shown Of(const QPushButton *button);
    static Shown Of(const QCheckBox *box);
    static Shown Of(const QLabel *label);

    // Paint the control with its fitted text and return true, or return false without painting when its
    // text fits as given (the control then paints as its base class does, pixel for pixel).
    static bool Paint(QPushButton *button, const QStyleOptionButton &option);
    static bool Paint(QCheckBox *box, const QStyleOptionButton &option);
    static bool Paint(QLabel *label);
};

// How the kit's buttons, check boxes and field captions paint their texts: the text as given at the
// control's own font when it fits, else what CaptionFit fits of it (smaller, on two lines when the
// control is tall enough) in the same place, so no language's text is cut and no control moves or grows.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "widgets/captionfit.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStyle;
class QStyleOptionButton;

class KitCaption
{
public:
    // What a control last showed and what that was worked out from. Each control holds one, so a repaint
    // with nothing changed neither asks the style for the text's box nor fits the text again.
    class Memo
    {
    public:
        // The control's style or style sheet changed: its box is worked out again at the next paint.
        void Forget() { known_ = false; }

    private:
        friend class KitCaption;
        // True when what is held was worked out from these; else they are kept and it is false.
        bool Recall(const QString &text, const QFont &font, const QRect &rect, int state, int features, bool icon,
                    const QStyle *style);

        bool known_ = false;
        QString text_;
        QFont font_;
        QRect rect_;  // the control's option rectangle, a label's text box
        int state_ = 0;
        int features_ = 0;
        bool icon_ = false;
        const QStyle *style_ = nullptr;
        CaptionFit::Shown shown_;
    };

    // Paint the control with its fitted text and return true, or return false without painting when its
    // text fits as given (the control then paints as its base class does, pixel for pixel).
    static bool Paint(QPushButton *button, const QStyleOptionButton &option, Memo &memo);
    static bool Paint(QCheckBox *box, const QStyleOptionButton &option, Memo &memo);
    static bool Paint(QLabel *label, Memo &memo);

    // How many times a paint has worked out what a control shows (for tests that repaints reuse it).
    static int WorkedOut();
};

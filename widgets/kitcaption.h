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
class QStyle;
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
    // True when every line of `text` shows whole in `box` at `font` as given (one line may stand in a box
    // squeezed down to its letters' height, two need their full line height).
    static bool FitsAsGiven(const QString &text, const QFont &font, const QRect &box);

    // Fitting on (the program) or off (every text as given, for tests that show what fitting mends).
    static void SetFitting(bool on);
    static bool Fitting();

    static Shown Of(const QPushButton *button);
    // Widens `button` (of a fixed width) step by step, up to `widest`, until its caption shows with no
    // line broken inside a word, at no less than CaptionFit::LeastPixelSize; returns the width it has then.
    static int WidenForWholeWords(QPushButton *button, int widest);
    // For a label of a fixed width with free room beside it: its width, from `narrowest` up to `widest`,
    // the least at which its text shows at the largest size (as given where it can), which it is given.
    static int WidenToTake(QLabel *label, int narrowest, int widest);
    // The same for a button with free room beside it, from its width up to `widest`, its caption's words
    // whole.
    static int WidenToTake(QPushButton *button, int widest);
    // True when `shown`, what a control of `font` shows of `caption`, is the caption as given, or fitted
    // with no line broken inside a word and at no less than CaptionFit::LeastPixelSize.
    static bool Whole(const QString &caption, const QFont &font, const Shown &shown);
    static Shown Of(const QCheckBox *box);
    static Shown Of(const QLabel *label);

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
        Shown shown_;
    };

    // Paint the control with its fitted text and return true, or return false without painting when its
    // text fits as given (the control then paints as its base class does, pixel for pixel).
    static bool Paint(QPushButton *button, const QStyleOptionButton &option, Memo &memo);
    static bool Paint(QCheckBox *box, const QStyleOptionButton &option, Memo &memo);
    static bool Paint(QLabel *label, Memo &memo);

    // How many times a paint has worked out what a control shows (for tests that repaints reuse it).
    static int WorkedOut();
};

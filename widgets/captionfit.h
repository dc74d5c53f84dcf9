// Fitting a button caption into the box its button leaves for text, in every language: one line at the
// style's size, else two lines, else the same at smaller sizes; a caption is never cut.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QPushButton;

class CaptionFit
{
public:
    struct Result
    {
        QString text;       // the caption, with a line break when it takes two lines
        int pixelSize = 0;  // font size in pixels
        bool fits = false;  // false: even the smallest size does not fit (then the smallest is given)
    };

    static constexpr int SmallestPixelSize = 10;

    // The largest size from `pixelSize` down to SmallestPixelSize at which `text` fits `box` in `font`,
    // one line preferred to two at the same size. A text without blanks (Chinese, Japanese) is broken
    // between two characters, one with blanks at the blank nearest its middle; a single word of a
    // language written with blanks ("Template") is not broken, only made smaller.
    static Result Fit(const QString &text, const QFont &font, int pixelSize, const QSize &box);

    // True when every line of `text` fits `box` in `font` at `pixelSize`.
    static bool Fits(const QString &text, const QFont &font, int pixelSize, const QSize &box);

    // Fits the button's caption (`caption`, without breaks) into `box` and gives the button the broken
    // text and the size, the size as a style sheet of the button's own (a parent's sheet sets it else).
    // The caption is kept on the button for Caption.
    static Result Apply(QPushButton *button, const QString &caption, int pixelSize, const QSize &box);
    // The caption last given to Apply (the button's text before any break), or the button's text.
    static QString Caption(const QPushButton *button);

private:
    static QString TwoLines(const QString &text);
};

// Fitting a button caption into the box its button leaves for text, in every language: one line at the
// style's size, else two lines, else the same at smaller sizes; a caption is never cut.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QFontMetrics;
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
    // Below this size a text is still read at a glance from the panel; a caption is made this small on
    // one line before it is broken where a reader would not break it.
    static constexpr int ReadablePixelSize = 12;

    // The largest size at which `text` fits `box` in `font`, one line preferred to two at the same size.
    // Two lines are broken only where a reader breaks: at a blank, after a Han or kana character
    // followed by one of another script ("最近" / "NG图", "最大" / "オフセット"), or between two katakana
    // words of the table ("フィルタ" / "サイズ"), never inside a run of Latin letters and digits, inside a
    // katakana word or before hiragana (it belongs to the word before it), the place nearest the middle
    // first. Where none gives a fit down to ReadablePixelSize, the text is broken between two Han words
    // of the table, then between any two Han characters, then inside a word of kana, down to
    // ReadablePixelSize; then all of these down to SmallestPixelSize. A single word of Latin letters
    // ("Template") is never broken, only made smaller.
    static Result Fit(const QString &text, const QFont &font, int pixelSize, const QSize &box);

    // The two-line forms of `text` broken where a reader breaks it, nearest the middle first.
    static QStringList ReaderBreaks(const QString &text);
    // The two-line forms of `text` broken between two Han characters where the table's texts part two
    // words ("校準" / "觸控式螢幕"), nearest the middle first.
    static QStringList HanWordBreaks(const QString &text);
    // The two-line forms of `text` broken between any two Han characters, nearest the middle first.
    static QStringList HanBreaks(const QString &text);
    // The two-line forms of `text` broken inside a word of kana, nearest the middle first: the last
    // resort before a text would be cut.
    static QStringList KanaBreaks(const QString &text);
    // How a text is set: a caption (a control's name for what it does, its words kept whole) or a
    // paragraph (a message wrapped over as many lines as it takes).
    enum class Setting { Caption, Paragraph };
    // Where `shown` (a fitted form of `text`, more lines than `text` has) breaks a line inside a word: a
    // run of Latin letters and digits, a katakana word (not between two words the Japanese texts write
    // on their own), a number and the unit or counter it goes with, a run of Han characters where the
    // table's texts part no words (a paragraph's Han runs part anywhere), or before what never begins
    // a line (ー, small kana, closing punctuation). The text with "|" at the first such break, or an
    // empty string when every break is where a reader breaks (a blank, a change of script, between
    // words).
    static QString BreakInsideWord(const QString &text, const QString &shown, Setting setting = Setting::Caption);
    // The smallest size a caption fitted from `font` into a box `boxHeight` high is drawn at, so it is
    // not far smaller than its neighbours that show theirs as given: five sixths of the size a single
    // line of them takes there (the font's own; in a box lower than the font, the largest whose line
    // stands in it), whether the caption takes one line or two, and never below ReadablePixelSize where
    // the box holds that size. Smaller, the control is laid out to take the caption.
    static int LeastPixelSize(const QFont &font, int boxHeight);
    // True when `text` holds a Han or kana character.
    static bool HasCjk(const QString &text);

    // Where Wrap may begin a line: where a reader breaks, also between Han characters, also inside kana.
    enum class Places { Reader, AlsoBetweenHan, AlsoInsideKana };
    // `text` on as many lines of `width` as it needs, each as long as fits, broken at `places`, each
    // line of `text` a line of its own; a null string when a piece between two places is wider.
    static QString Wrap(const QString &text, const QFontMetrics &metrics, int width, Places places);

    // True when every line of `text` fits `box` in `font` at `pixelSize`.
    static bool Fits(const QString &text, const QFont &font, int pixelSize, const QSize &box);

    // Fits the button's caption (`caption`, without breaks) into `box` and gives the button the broken
    // text and the size, the size as a style sheet of the button's own (a parent's sheet sets it else).
    // The caption is kept on the button for Caption.
    static Result Apply(QPushButton *button, const QString &caption, int pixelSize, const QSize &box);
    // The caption last given to Apply (the button's text before any break), or the button's text.
    static QString Caption(const QPushButton *button);
    // True when the button's caption was given to Apply (its font is then the fitted size).
    static bool Applied(const QPushButton *button);
    // The pixel size the button's caption was last given to Apply at, before fitting, or 0.
    static int AppliedPixelSize(const QPushButton *button);

private:
    // Indexes of the characters a new line may start with, in a text without runs of blanks.
    static QList<int> ReaderPlaces(const QString &plain);
    static QList<int> HanPlaces(const QString &plain);
    static QList<int> KanaPlaces(const QString &plain);
    static QString WrapParagraph(const QString &plain, const QFontMetrics &metrics, int width, Places allowed);
};

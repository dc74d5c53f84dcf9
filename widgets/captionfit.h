// Measuring and fitting the program's captions, in every language: where a text may break, the largest
// size at which it stands in a box (one line, else two broken between words, never cut), what a control
// shows of its text, and the widths that let a control or a group of them show their captions whole.
// The kit's controls, the style and the screens call it; each keeps only its own boxes and sizes.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFontMetrics;
class QLabel;
class QPushButton;
class QStyleOptionButton;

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

    // ---- A text in a box (captionfit.cpp) ----

    // The largest size at which `text` fits `box` in `font`, one line preferred to two at the same size.
    // Two lines are broken only where a reader breaks: at a blank, after a Han or kana character
    // followed by one of another script ("最近" / "NG图", "最大" / "オフセット"), or between two katakana
    // words (UseWordTable: "フィルタ" / "サイズ"), never inside a run of Latin letters and digits,
    // inside a katakana word or before hiragana (it belongs to the word before it), the place nearest the
    // middle first. Where none gives a fit down to ReadablePixelSize, the text is broken between two Han
    // words (UseWordTable), then between any two Han characters, then inside a word of kana, down to
    // ReadablePixelSize; then all of these down to SmallestPixelSize. A single word of Latin letters
    // ("Template") is never broken, only made smaller.
    static Result Fit(const QString &text, const QFont &font, int pixelSize, const QSize &box);

    // True when every line of `text` fits `box` in `font` at `pixelSize`.
    static bool Fits(const QString &text, const QFont &font, int pixelSize, const QSize &box);
    // True when every line of `text` shows whole in `box` at `font` as given (one line may stand in a box
    // squeezed down to its letters' height, two need their full line height).
    static bool FitsAsGiven(const QString &text, const QFont &font, const QRect &box);
    // True when `text` shows whole in `box` at `font` when drawn with `flags` (word wrap honoured).
    static bool FitsDrawnWith(const QString &text, const QFont &font, const QRect &box, int flags);

    // Where Wrap may begin a line: where a reader breaks, also between Han characters, also inside kana.
    enum class Places { Reader, AlsoBetweenHan, AlsoInsideKana };
    // `text` on as many lines of `width` as it needs, each as long as fits, broken at `places`, each
    // line of `text` a line of its own; a null string when a piece between two places is wider.
    static QString Wrap(const QString &text, const QFontMetrics &metrics, int width, Places places);

    // The advance of the widest line of `text` in `metrics`.
    static int WidestLine(const QString &text, const QFontMetrics &metrics);
    // The least width that holds `text` on one line or in one of its `forms` (two-line forms of it).
    static int NarrowestWidth(const QString &text, const QStringList &forms, const QFontMetrics &metrics);

    // The largest size, from `largest` down to `least`, at which every one of `texts` stands on one line
    // in `room` (`least` when none does).
    static int LargestOneLineSize(const QFont &font, const QStringList &texts, const QSize &room, int largest,
                                  int least);
    // The same from `font`'s own size down to SmallestPixelSize, for lines at most `width` wide.
    static int LargestOneLineSize(const QFont &font, const QStringList &texts, int width);

    // Five sixths of `reference`, rounded up, never below ReadablePixelSize nor above `reference`: a
    // caption drawn smaller than this beside captions at `reference` reads as broken.
    static int NearSize(int reference);
    // The smallest size a caption fitted from `font` into a box `boxHeight` high is drawn at, so it is
    // not far smaller than its neighbours that show theirs as given: NearSize of the size a single line
    // of them takes there (the font's own; in a box lower than the font, the largest whose line stands
    // in it), whether the caption takes one line or two. Smaller, the control is laid out to take it.
    static int LeastPixelSize(const QFont &font, int boxHeight);

    // ---- Where a text may break (captionfit_breaks.cpp) ----

    // The two-line forms of `text` broken where a reader breaks it, nearest the middle first.
    static QStringList ReaderBreaks(const QString &text);
    // The two-line forms of `text` that keep its words whole: ReaderBreaks, then HanWordBreaks.
    static QStringList WholeWordBreaks(const QString &text);
    // The two-line forms of `text` broken between two Han words (UseWordTable: "校準" / "觸控式螢幕"),
    // nearest the middle first.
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
    // run of Latin letters and digits, a katakana word (not between two of its words, UseWordTable), a
    // number and the unit or counter it goes with, a run of Han characters not between two of its words
    // (a paragraph's Han runs part anywhere), or before what never begins
    // a line (ー, small kana, closing punctuation). The text with "|" at the first such break, or an empty string when every break is
    // where a reader breaks (a blank, a change of script, between words).
    static QString BreakInsideWord(const QString &text, const QString &shown, Setting setting = Setting::Caption);
    // True when `text` holds a Han or kana character.
    static bool HasCjk(const QString &text);

    // Where a text parts the words of its Han runs and katakana compounds (HanWordBreaks, the katakana
    // words of ReaderBreaks, KanaBreaks and BreakInsideWord): a text of a row of the table (all its
    // lines, or one of them) only at its row's own marks (core/text/texttablewords.tsv), whatever other
    // rows write, so editing one row never moves where another row's caption breaks; a row marked
    // nowhere, or whose marked text is no longer its text, parts none. A text that is no row (composed
    // from a row with its %1, or a translation file's) has no marks of its own: it parts a Han run where
    // what comes before the place ends a Han run of some text of the table or what follows begins one,
    // and a katakana compound between two runs the Japanese texts write. By default the table is
    // TextTable with its compiled-in marks, gathered once the table is filled; `texts` and `marked`
    // (`size` texts each, laid out as TextTable) take their place, nullptr `texts` gives them back.
    static void UseWordTable(const QString *texts, const QString *marked, int size);
    // The texts of `marked` whose marks taken out are not their rows' texts in `texts`, each named
    // "row r language l".
    static QStringList StaleWordMarks(const QString *texts, const QString *marked, int size);

    // ---- What a control shows (captionfit_controls.cpp) ----

    struct Shown
    {
        QString text;  // with a line break when it takes two lines
        QFont font;
        QRect box;             // where the style puts the text
        bool fitted = false;   // false: the text and font as given
    };

    // `text` in `font` inside `box`: as given when every line fits, else fitted by Fit.
    static Shown ShownIn(const QString &text, const QFont &font, const QRect &box);
    // A wrapping text (`flags` with Qt::TextWordWrap) fitted by size: the largest size at which its
    // wrapped lines fit `box`; a text of Han or kana wrapped on lines broken where a reader breaks them,
    // made smaller down to the readable size, then also between Han characters, then also inside kana,
    // then smaller still (Qt would wrap it between any two characters).
    static Shown ShownWrapped(const QString &text, const QFont &font, const QRect &box, int flags);
    // What the control shows of its text, measured from outside its paint.
    static Shown ShownBy(const QPushButton *button);
    static Shown ShownBy(const QCheckBox *box);
    static Shown ShownBy(const QLabel *label);
    // What the control's paint with `option` shows of its text.
    static Shown ShownBy(const QPushButton *button, const QStyleOptionButton &option);
    static Shown ShownBy(const QCheckBox *box, const QStyleOptionButton &option);
    // True when `shown`, what a control of `font` shows of `caption`, is the caption as given, or fitted
    // with no line broken inside a word and at no less than LeastPixelSize.
    static bool ShownWhole(const QString &caption, const QFont &font, const Shown &shown);
    // The size `button` draws its caption at, or 0 where it breaks a word to show it.
    static int DrawnWholeSize(const QPushButton *button);

    // Fitting on (the program) or off (every text as given, for tests that show what fitting mends).
    static void SetFitting(bool on);
    static bool Fitting();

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

    // ---- Room for a caption (captionfit_controls.cpp) ----

    // Widens `button` (of a fixed width) step by step, up to `widest`, until its caption shows with no
    // line broken inside a word, at no less than LeastPixelSize; returns the width it has then.
    static int WidenUntilWordsWhole(QPushButton *button, int widest);
    // For a label of a fixed width with free room beside it: its width, from `narrowest` up to `widest`,
    // the least at which its text shows at the largest size (as given where it can), which it is given.
    static int WidenToLargestSize(QLabel *label, int narrowest, int widest);
    // The same for a button with free room beside it, from its width up to `widest`, its caption's words
    // whole.
    static int WidenToLargestSize(QPushButton *button, int widest);
    // The width at which `combo` shows each of `texts` whole at its own font beside its frame, padding
    // and arrow, with `spare` pixels more before the arrow; never less than the combo's width.
    static int WidthToShowChoices(const QComboBox *combo, const QStringList &texts, int spare);
    // Gives the buttons of `group` one width, from the widest of them up to `widest`: the least at which
    // the smallest of their captions is drawn largest with its words whole. Returns that width.
    static int WidenGroupAlike(const QList<QPushButton *> &group, int widest);

private:
    // Indexes of the characters a new line may start with, in a text without runs of blanks.
    static QList<int> ReaderPlaces(const QString &plain);
    static QList<int> HanPlaces(const QString &plain);
    static QList<int> KanaPlaces(const QString &plain);
    static QString WrapParagraph(const QString &plain, const QFontMetrics &metrics, int width, Places allowed);
    static Shown ShownWrappedCjk(const QString &text, const QFont &font, const QRect &box, int flags);
};

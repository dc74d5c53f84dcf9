// Every text a screen shows, as the program's style drew it, and whether it shows whole: inside the box
// its control gave it, not cut, not covered by the control's picture, not drawn past the control's edge.
#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

#include "simplifiedscript.h"
#include "widgets/kitstyle.h"

class QWidget;

class ScreenTexts
{
public:
    struct Seen
    {
        QString where;   // screen, control class and object name
        QString text;    // as given
        QString shown;   // as drawn
        int pixelSize = 0;
        QString fault;   // why it does not show whole, empty when it does
        const QWidget *widget = nullptr;  // what it was drawn on (while the screen walked lives)
    };

    // Installs the program's style (as the program's start does) and watches what it draws.
    ScreenTexts();

    // The display language the screens are walked in: under English, Traditional Chinese and Japanese a
    // text shown in Simplified Chinese (SimplifiedScript) does not show whole either, but for the texts
    // the operator log keeps as they were written and the language choice's own names. The text table
    // must be filled.
    void SetLanguage(int language);
    ~ScreenTexts();
    ScreenTexts(const ScreenTexts &) = delete;
    ScreenTexts &operator=(const ScreenTexts &) = delete;

    // Shows `screen` if it is hidden, draws it as the panel does and opens the popup of each of its
    // shown combo boxes, keeping every text drawn under the name `name` (and what is drawn after it,
    // until the next walk, under the same name).
    void Walk(QWidget *screen, const QString &name);

    const QList<Seen> &seen() const { return seen_; }
    // One line per text that does not show whole.
    QStringList Faults() const;
    // The texts drawn with `text` (blanks ignored).
    QList<Seen> Of(const QString &text) const;

    // Why `drawn` does not show whole, or an empty string: shown other than given, cut (wider or taller
    // than its box at the size drawn), broken inside a word, a combo box's choice on two lines, covered,
    // past its control's edge, or drawn smaller than a reader reads at a glance or far smaller than the
    // size its control gives it (CaptionFit::LeastPixelSize).
    static QString Fault(const KitStyle::Drawn &drawn);
    // The room the lines of `drawn` take at the size drawn: the widest line's advance by one line's letter
    // height, or by the full line height of each when there are more.
    static QSize LinesSize(const KitStyle::Drawn &drawn);

    // Texts that stay as they are in every language, so are no Simplified Chinese fault: the operator log
    // shows its lines as they were written, in the language of their day (a settings line's "%1 is
    // changed from %2 to %3" pieces among them), and the language choice names each language in its own
    // script.
    static bool KeptAsWritten(const QWidget *widget, const QString &text);

private:
    void Take(const KitStyle::Drawn &drawn);

    int language_ = 0;
    std::unique_ptr<SimplifiedScript> script_;
    QString screen_;
    QPointer<QWidget> walked_;
    QList<Seen> seen_;
};

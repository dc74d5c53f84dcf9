// Every text a screen shows, as the program's style drew it, and whether it shows whole: inside the box
// its control gave it, not cut, not covered by the control's picture, not drawn past the control's edge.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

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
    };

    // Installs the program's style (as the program's start does) and watches what it draws.
    ScreenTexts();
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

    // Why `drawn` does not show whole, or an empty string.
    static QString Fault(const KitStyle::Drawn &drawn);

private:
    void Take(const KitStyle::Drawn &drawn);

    QString screen_;
    QPointer<QWidget> walked_;
    QList<Seen> seen_;
};

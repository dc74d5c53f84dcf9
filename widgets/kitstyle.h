// The program's style: the platform style, except that every text a control draws through its style
// (labels, push buttons, check boxes, closed combo boxes, tabs, table headers) shows whole in the box it
// is drawn in (as given when it fits, else smaller or on two lines), and a caption keeps clear of the
// picture a control's style sheet draws beside it.
#pragma once

#include <QFont>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <functional>

class KitStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit KitStyle(const QString &baseKey);

    // Makes a KitStyle over the application's current style the application's style (once).
    static void Install();

    // The caption of `control` stays out of the `extent` pixels along `edge` of the control, where its
    // style sheet draws a picture (a background image at the top or left of its contents).
    static void KeepCaptionClear(QWidget *control, Qt::Edge edge, int extent);
    // The part of the control its picture takes (empty when it keeps none clear).
    static QRect PictureArea(const QWidget *control);
    // `box` (in the control's coordinates) less the control's picture area.
    static QRect CaptionBox(const QWidget *control, const QRect &box);

    // One text as the style drew it.
    struct Drawn
    {
        const QWidget *widget = nullptr;  // the control painted on, when the painter paints a widget
        QRect given;                      // the box the control gave the text
        QRect box;                        // the box the text was drawn in (the given one, or less the picture)
        QString text;                     // as the control gave it
        QString shown;                    // as drawn, with a line break when fitted onto two lines
        QFont font;                       // as drawn
        int flags = 0;
        int givenPixelSize = 0;           // the size the painter was given for it, before any fitting
    };
    // Called with every text the style draws, after fitting (for tests that look at what is shown);
    // an empty function stops it.
    static void SetWatcher(std::function<void(const Drawn &)> watcher);
    // Hands a text drawn outside drawItemText (an item of a list) to the watcher.
    static void Tell(const Drawn &drawn);

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Where a camera title bar puts its texts: one row at the bar's size when they fit, else closer, smaller
// or on two rows, every text whole and none over another, so the narrowest panel of eight cameras says in
// every language what the widest does.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QVector>

class CameraTitleLayout
{
public:
    struct Field
    {
        QString text;              // plain text, one line
        bool expanding = false;    // takes the room its row leaves
        bool shortenable = false;  // the one text given less than it needs when nothing else helps
    };
    struct Arranged
    {
        int pixelSize = 0;
        int rows = 1;
        QVector<QRect> boxes;  // one per field, in the order given
        bool whole = false;    // false: the shortenable field is narrower than its text
    };

    // Room between two texts, at the bar's own size and when that does not fit.
    static constexpr int Spacing = 10;
    static constexpr int CloseSpacing = 4;
    // Room kept clear at either end of a bar, so the texts of two titles side by side stand apart as
    // far as two texts of one title do.
    static constexpr int EdgeMargin = Spacing / 2;
    // A text of the title is not made smaller than this.
    static constexpr int SmallestPixelSize = 16;
    // What a box gives a text beyond its advance, for the rounding of rich text.
    static constexpr int Slack = 2;

    // The largest size, from `largestPixelSize` down to SmallestPixelSize, at which the fields stand in
    // `room` on one row (preferred) or two (when a row's text height fits half of it), in their order.
    // Where none does, the other fields keep their width at the smallest size and the shortenable one
    // has what is left.
    static Arranged Arrange(const QVector<Field> &fields, const QFont &font, int largestPixelSize, const QRect &room);

    // The width `text` takes in `font` at `pixelSize`, with the slack of a box.
    static int Width(const QString &text, const QFont &font, int pixelSize);
    // The height of one line of `font` at `pixelSize`.
    static int LineHeight(const QFont &font, int pixelSize);

private:
    // Lays the fields [first, last) out on the row `line`, each `widths` wide, the room left to the
    // expanding one; false when they are wider than the row.
    static bool PlaceRow(const QVector<Field> &fields, const QVector<int> &widths, int first, int last,
                         const QRect &line, int spacing, QVector<QRect> *boxes);
};

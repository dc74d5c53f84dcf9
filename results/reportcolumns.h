// How the six columns of a camera's report table share its width: each as wide as its header and its
// cells need to show whole (on one line, or on two broken where a reader breaks, as the kit fits a
// caption), a sixth of the width each for the first five where that holds them. A table narrower than
// its columns need asks for the room.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

class ReportColumns
{
public:
    static constexpr int Count = 6;

    // The narrowest width at which `text` in `font` shows whole in a box `height` high: on one line, or,
    // where the box holds two lines, broken where a reader breaks or between two Han words of the text
    // table, whichever is narrower; never inside a word.
    static int TextWidth(const QString &text, const QFont &font, int height);
    // `text` as a box `width` wide shows it in `font`: as given where it stands on one line, else on the
    // two lines, broken as TextWidth breaks it, with the narrower wider line; as given where none fits.
    static QString Shown(const QString &text, const QFont &font, int width);

    // What a column shows and the room its boxes leave around a text.
    struct Boxes
    {
        QFont headerFont;
        int headerHeight = 0;  // the height a header text may take (two lines where it holds them)
        int headerMargin = 0;  // what a header section keeps beside its text, both sides together
        QFont cellFont;
        int cellHeight = 0;
        int cellMargin = 0;
    };
    // The width each column needs: its header's or its widest cell's, with the margins.
    static QVector<int> Needs(const QStringList &headers, const QVector<QStringList> &cells, const Boxes &boxes);

    // The widths of the columns in `width` pixels: a sixth each for the first five and the rest for the
    // last where every column's need stands in that; else each its need, with what is left shared out
    // evenly (the last takes what the division leaves). Where the needs are wider than `width`, the
    // needs.
    static QVector<int> Share(int width, const QVector<int> &needs);
    static int Total(const QVector<int> &widths);
};

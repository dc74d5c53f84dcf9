// Report columns: measured with the fonts the table draws in, the text broken as the kit's fitting
// breaks a caption, so a column given its need shows its texts whole at their size.
#include "results/reportcolumns.h"

#include <QFontMetrics>

#include "widgets/captionfit.h"

int ReportColumns::TextWidth(const QString &text, const QFont &font, int height)
{
    const QString one = text.simplified();
    const QFontMetrics metrics(font);
    if (2 * metrics.height() > height)
        return metrics.horizontalAdvance(one);
    return CaptionFit::NarrowestWidth(one, CaptionFit::WholeWordBreaks(one), metrics);
}

QString ReportColumns::Shown(const QString &text, const QFont &font, int width)
{
    const QString one = text.simplified();
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(one) <= width)
        return text;
    QString shown = text;
    int narrowest = width + 1;
    for (const QString &form : CaptionFit::WholeWordBreaks(one)) {
        const int wider = CaptionFit::WidestLine(form, metrics);
        if (wider < narrowest) {
            narrowest = wider;
            shown = form;
        }
    }
    return shown;
}

QVector<int> ReportColumns::Needs(const QStringList &headers, const QVector<QStringList> &cells, const Boxes &boxes)
{
    QVector<int> needs(Count, 0);
    for (int c = 0; c < Count; ++c) {
        if (c < headers.size())
            needs[c] = TextWidth(headers.at(c), boxes.headerFont, boxes.headerHeight) + boxes.headerMargin;
        if (c >= cells.size())
            continue;
        for (const QString &cell : cells.at(c))
            needs[c] = qMax(needs[c], TextWidth(cell, boxes.cellFont, boxes.cellHeight) + boxes.cellMargin);
    }
    return needs;
}

QVector<int> ReportColumns::Share(int width, const QVector<int> &needs)
{
    QVector<int> widths(Count, width / 6);
    widths[Count - 1] = width - (Count - 1) * (width / 6);
    bool sixths = true;
    for (int c = 0; c < Count; ++c)
        sixths = sixths && needs.value(c) <= widths.at(c);
    if (sixths)
        return widths;
    for (int c = 0; c < Count; ++c)
        widths[c] = needs.value(c);
    const int left = width - Total(widths);
    if (left <= 0)
        return widths;
    for (int c = 0; c < Count; ++c)
        widths[c] += left / Count;
    widths[Count - 1] += left % Count;
    return widths;
}

int ReportColumns::Total(const QVector<int> &widths)
{
    int total = 0;
    for (int w : widths)
        total += w;
    return total;
}

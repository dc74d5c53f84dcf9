// Geometry of the statistics bar chart.
#include "results/screens/histogramlayout.h"

#include <algorithm>

// Turns two count lists and a widget size into ready pixel rectangles, all computed once in the
// constructor. The largest count fixes one scale for both rows, then each bucket gets a centre, a
// baseline, a label box and two bars from MakeBar, which needs that scale set first. The shortest
// input decides how many buckets are laid out, and an odd one goes to the bottom row: 7 buckets
// give 3 above and 4 below.
HistogramLayout::HistogramLayout(int width, int height, const QList<int> &okCounts, const QList<int> &ngCounts,
                                 int buckets)
    : width_(width), height_(height)
{
    const int maximum = Maximum(okCounts, ngCounts);
    // At height 800 the largest count gets 400 - 120 = 280 pixels; without counts the scale stays
    // 0 instead of dividing by zero.
    scale_ = maximum > 0 ? double(height / 2 - 120) / maximum : 0.0;
    const int n = std::min({buckets, int(okCounts.size()), int(ngCounts.size())});
    const int half = n / 2;
    const int topStep = (width - 40) / (half + 1);
    const int bottomStep = (width - 40) / (n - half + 1);
    for (int i = 0; i < n; ++i) {
        const bool top = i < half;
        const int step = top ? topStep : bottomStep;
        Bucket b;
        b.baseY = top ? height / 2 - 40 : height - 40;
        b.centreX = top ? (i + 1) * step : (i - half + 1) * step;
        b.labelRect = QRect(b.centreX - step / 2, b.baseY, step, 40);
        b.ok = MakeBar(okCounts.at(i), b.centreX - 40, b.baseY);
        b.ng = MakeBar(ngCounts.at(i), b.centreX, b.baseY);
        buckets_ << b;
    }
}

int HistogramLayout::Maximum(const QList<int> &okCounts, const QList<int> &ngCounts)
{
    int maximum = 0;
    for (int v : okCounts)
        maximum = std::max(maximum, v);
    for (int v : ngCounts)
        maximum = std::max(maximum, v);
    return maximum;
}

QList<QLine> HistogramLayout::Axes() const
{
    const int w = width_;
    const int h = height_;
    return {QLine(20, (h - 40) / 2 - 20, w - 20, (h - 40) / 2 - 20), QLine(20, 40, 20, (h - 40) / 2 - 20),
            QLine(20, h - 40, w - 20, h - 40), QLine(20, h / 2 + 40, 20, h - 40)};
}

HistogramLayout::Bar HistogramLayout::MakeBar(int count, int x, int baseY) const
{
    Bar bar;
    if (count == 0)
        return bar;
    double h = count * scale_;
    // Taken before the sliver is enlarged: with baseline 360 and h = 0.14, top is 359 and the
    // height becomes 1.
    const int top = int(baseY - h);
    // A count next to a large maximum still shows as a sliver.
    if (h < 1)
        h += 1;
    bar.rect = QRect(x, top, 40, int(h));
    bar.valueRect = QRect(x, top - 20, 40, 20);
    return bar;
}

// Where the statistics bar chart puts its axes, bars, values and labels for a widget of W x H pixels: the
// buckets in two rows (the first half on top), one OK and one NG bar per bucket. Plain geometry, so the
// rules are tested without painting.
#pragma once

#include <QLine>
#include <QList>
#include <QRect>

class HistogramLayout
{
public:
    struct Bar
    {
        QRect rect;       // empty for a count of 0
        QRect valueRect;  // where the count is written; empty for a count of 0
    };
    struct Bucket
    {
        int centreX = 0;
        int baseY = 0;
        QRect labelRect;
        Bar ok;
        Bar ng;
    };

    HistogramLayout(int width, int height, const QList<int> &okCounts, const QList<int> &ngCounts, int buckets);

    // Largest count of both lists; 0 when empty or all zero.
    static int Maximum(const QList<int> &okCounts, const QList<int> &ngCounts);

    // The two axes of each row: top row first.
    QList<QLine> Axes() const;
    double Scale() const { return scale_; }
    const QList<Bucket> &Buckets() const { return buckets_; }

private:
    Bar MakeBar(int count, int x, int baseY) const;

    int width_;
    int height_;
    double scale_ = 0.0;
    QList<Bucket> buckets_;
};

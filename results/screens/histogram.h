// The statistics bar chart: one OK (green) and one NG (red) bar per time bucket, the buckets in two rows
// with their start and end labels, and the legend; painted directly.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class Histogram : public QWidget
{
    Q_OBJECT
public:
    Histogram(QWidget *parent, const QStringList &startLabels, const QStringList &endLabels,
              const QList<int> &okCounts, const QList<int> &ngCounts);

    // Start and end labels from the result recorder's current buckets; the bucket count stays.
    void SetLabels();
    // New counts: bucket count and maximum recomputed, repaint, then finishDraw.
    void SetCounts(const QList<int> &okCounts, const QList<int> &ngCounts);

    int BucketCount() const { return buckets_; }
    const QList<int> &OkCounts() const { return ok_; }
    const QList<int> &NgCounts() const { return ng_; }

signals:
    void finishDraw();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Recompute();

    QStringList starts_;
    QStringList ends_;
    QList<int> ok_;
    QList<int> ng_;
    int buckets_ = 0;
};

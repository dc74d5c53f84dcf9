// The statistics bar chart.
#include "results/screens/histogram.h"

#include <QPainter>

#include <algorithm>

#include "core/system/globals.h"
#include "results/screens/histogramlayout.h"
#include "results/temperaturechartdata.h"

namespace {
const QColor OkColour(0, 255, 0, 200);
const QColor NgColour(255, 0, 0, 200);

void DrawBar(QPainter &painter, const HistogramLayout::Bar &bar, int count, const QColor &colour)
{
    if (count == 0)
        return;
    painter.fillRect(bar.rect, colour);
    painter.drawText(bar.valueRect, Qt::AlignCenter, QString::number(count));
}
}  // namespace

Histogram::Histogram(QWidget *parent, const QStringList &startLabels, const QStringList &endLabels,
                     const QList<int> &okCounts, const QList<int> &ngCounts)
    : QWidget(parent), starts_(startLabels), ends_(endLabels), ok_(okCounts), ng_(ngCounts)
{
    Recompute();
}

void Histogram::Recompute()
{
    buckets_ = std::min({int(ok_.size()), int(starts_.size()), int(ng_.size())});
}

void Histogram::SetLabels()
{
    const QList<QStringList> labels = TemperatureChartData::instance()->bucketLabels;
    starts_ = labels.value(0);
    ends_ = labels.value(1);
    update();
}

void Histogram::SetCounts(const QList<int> &okCounts, const QList<int> &ngCounts)
{
    ok_ = okCounts;
    ng_ = ngCounts;
    Recompute();
    update();
    emit finishDraw();
}

void Histogram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#707070")));
    painter.setFont(QFont(QStringLiteral("SimHei"), 8));
    const HistogramLayout layout(width(), height(), ok_, ng_, buckets_);
    for (const QLine &axis : layout.Axes())
        painter.drawLine(axis);
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    const QList<HistogramLayout::Bucket> &buckets = layout.Buckets();
    for (int i = 0; i < buckets.size(); ++i) {
        const HistogramLayout::Bucket &b = buckets.at(i);
        // Labels may be shorter than the counts after SetLabels; a missing one is left blank.
        painter.drawText(b.labelRect, Qt::AlignCenter,
                         QStringLiteral("%1\n-\n%2").arg(starts_.value(i), ends_.value(i)));
        DrawBar(painter, b.ok, ok_.at(i), OkColour);
        DrawBar(painter, b.ng, ng_.at(i), NgColour);
    }
    painter.setFont(QFont(QStringLiteral("SimHei"), 15));
    painter.setPen(Qt::white);
    const int w = width();
    painter.drawText(QRect(w - 140, 0, 100, 30), Qt::AlignCenter, TextRow(589));
    painter.fillRect(QRect(w - 203, 0, 58, 30), OkColour);
    painter.drawText(QRect(w - 308, 0, 100, 30), Qt::AlignCenter, TextRow(590));
    painter.fillRect(QRect(w - 371, 0, 58, 30), NgColour);
}

// The statistics bar chart.
#include "results/screens/histogram.h"

#include <QPainter>
#include <QStyle>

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
    const QFont legendFont(QStringLiteral("SimHei"), 15);
    painter.setFont(legendFont);
    painter.setPen(Qt::white);
    // From the right: 40 pixels, the OK text, 5, its swatch (58), 5, the NG text, 5, its swatch. Each text
    // has its 100 pixels, more where its language's text would not read in them (the English ones).
    const QFontMetrics metrics(legendFont);
    const auto room = [&metrics](const QString &text) {
        return qBound(100, metrics.horizontalAdvance(text) + 4, 240);
    };
    const int okWidth = room(TextRow(589));
    const int ngWidth = room(TextRow(590));
    const QRect okText(width() - 40 - okWidth, 0, okWidth, 30);
    const QRect okSwatch(okText.left() - 5 - 58, 0, 58, 30);
    const QRect ngText(okSwatch.left() - 5 - ngWidth, 0, ngWidth, 30);
    const QRect ngSwatch(ngText.left() - 5 - 58, 0, 58, 30);
    // Through the style, so a legend still longer than its place is drawn smaller instead of cut.
    style()->drawItemText(&painter, okText, Qt::AlignCenter, palette(), true, TextRow(589));
    painter.fillRect(okSwatch, OkColour);
    style()->drawItemText(&painter, ngText, Qt::AlignCenter, palette(), true, TextRow(590));
    painter.fillRect(ngSwatch, NgColour);
}

// The statistics panel.
#include "results/screens/camerastatisticswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/system/globals.h"
#include "results/screens/histogram.h"
#include "results/temperaturechartdata.h"

namespace {
QLabel *MakeLabel(QWidget *parent, const QString &text, const QSize &size, const QString &style = QString(),
                  const QString &name = QString())
{
    auto *label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("SimHei"), 10));
    label->setFixedSize(size);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}
}  // namespace

QString CameraStatisticsWidget::RateText(double rate)
{
    return QString::number(rate, 'g', 4) + QStringLiteral("%");
}

CameraStatisticsWidget::CameraStatisticsWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CameraStatisticsWidget"));
    TemperatureChartData *data = TemperatureChartData::instance();
    const QList<QList<int>> counts = data->GetBucketCounts();
    chart_ = new Histogram(this, data->bucketLabels.value(0), data->bucketLabels.value(1), counts.value(0),
                           counts.value(1));
    chart_->setFixedHeight(760);

    const QSize caption(120, 25);
    auto *column = new QVBoxLayout;
    column->setSpacing(20);
    column->addWidget(MakeLabel(this, TextRow(587), QSize(150, 35)));
    const struct
    {
        int captionRow;
        QString value;
        QString style;
        QString name;
    } rows[] = {{547, QString::number(data->totalCycles), QStringLiteral("color: #F2803F;"), QStringLiteral("totalCount")},
                {543, QString::number(data->ngCycles), QStringLiteral("color:red;"), QStringLiteral("totalNGCount")},
                {588, RateText(data->ngRate), QStringLiteral("color:red;"), QStringLiteral("totalNGRate")}};
    for (const auto &row : rows) {
        QLabel *name = MakeLabel(this, TextRow(row.captionRow), caption);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(name);
        QLabel *value = MakeLabel(this, row.value, caption, row.style, row.name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(value);
    }
    auto *columnFrame = new QVBoxLayout;
    columnFrame->setContentsMargins(30, 30, 0, 0);
    columnFrame->addLayout(column);
    columnFrame->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addLayout(columnFrame);
    layout->addWidget(chart_, 1);
}

// The statistics panel: the totals column (moulding cycles, NG cycles, NG rate) beside the bar chart, both
// showing what the result recorder has counted.
#pragma once

#include <QWidget>

class Histogram;

class CameraStatisticsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CameraStatisticsWidget(QWidget *parent = nullptr);

    Histogram *Chart() const { return chart_; }

    // The NG rate as the panel shows it: 'g' with 4 significant digits, then "%".
    static QString RateText(double rate);

private:
    Histogram *chart_;
};

// The temperature chart screen, made once and shown without blocking; this first form carries the
// live-mode start.
#pragma once

#include <QWidget>

class TemperatureChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TemperatureChartWidget(QWidget *parent = nullptr);

    // Live mode: graphs rebuilt, refresh started.
    void StartRealTime();
    bool IsRealTime() const { return realTime_; }

private:
    bool realTime_ = false;
};

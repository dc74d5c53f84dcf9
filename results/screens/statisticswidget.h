// The production statistics dialog, made once and run modally from the side menu; this first form
// carries the filter reset and closing.
#pragma once

#include <QDialog>

class StatisticsWidget : public QDialog
{
    Q_OBJECT
public:
    // The one dialog, made on first use (no parent).
    static StatisticsWidget *instance();

    explicit StatisticsWidget(QWidget *parent = nullptr);

    // Filter today 00:00:00.000 to 23:59:59.999, all cameras and positions.
    void ResetFilter();
    int FilterResets() const { return filterResets_; }

private:
    int filterResets_ = 0;
};

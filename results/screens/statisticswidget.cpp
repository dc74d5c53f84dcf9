// Statistics dialog: a titled box with a close button until the charts exist.
#include "results/screens/statisticswidget.h"

#include "widgets/placeholderbox.h"

StatisticsWidget *StatisticsWidget::instance()
{
    static StatisticsWidget *dialog = new StatisticsWidget();
    return dialog;
}

StatisticsWidget::StatisticsWidget(QWidget *parent) : QDialog(parent)
{
    BuildPlaceholderBox(this, tr("生产统计"), tr("确定"));
}

void StatisticsWidget::ResetFilter()
{
    ++filterResets_;
}

// Statistics dialog: a titled box with a close button until the charts exist.
#include "results/statisticswidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a small fixed-size box whose button closes it. The first instance() call makes the dialog
// and later calls return the same one, which has no parent to delete it; ResetFilter only counts
// its calls.
StatisticsWidget *StatisticsWidget::instance()
{
    static StatisticsWidget *dialog = new StatisticsWidget();
    return dialog;
}

StatisticsWidget::StatisticsWidget(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::Dialog);
    setFixedSize(600, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("生产统计"), this), 1, Qt::AlignCenter);
    auto *close = new QPushButton(tr("确定"), this);
    close->setObjectName(QStringLiteral("okbtn"));
    layout->addWidget(close, 0, Qt::AlignRight);
    // accept() hides the dialog without deleting it, so the shared pointer stays usable.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void StatisticsWidget::ResetFilter()
{
    ++filterResets_;
}

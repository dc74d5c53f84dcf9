// Camera report form: the table view, its settings and style.
#include "results/camerareportform.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "results/camerareportform_model.h"
#include "widgets/stylehelpers.h"

CameraReportForm::CameraReportForm(QWidget *parent)
    : QWidget(parent), model_(new CameraReportForm_Model(this)), view_(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_->setObjectName(QStringLiteral("_tableView"));
    view_->setModel(model_);
    view_->setMinimumHeight(200);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const int widths[] = {50, 60, 50, 50, 50};
    for (int c = 0; c < 5; ++c)
        view_->setColumnWidth(c, widths[c]);
    view_->setAlternatingRowColors(true);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(40);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setMinimumSectionSize(60);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setShowGrid(false);
    view_->resizeRowsToContents();
    layout->addWidget(view_);
    // Setting window flags re-parents the widget and hides it, so they come before the show.
    setAttribute(Qt::WA_StyledBackground);
    SetFramelessFlags(this, false);
    show();
    ApplyBaseStyleSheet(this, QStringLiteral(
        "QWidget{background-color:#262E34;outline:0px;border:none;}"
        "QHeaderView::section{border-style:none;outline:0px;color:white;font-size:16px;background-color:#2687F2;}"
        "QTableView{background-color: #262E34;alternate-background-color: #3D4449;font-size:14px;color: white;"
        "border-style:none;outline:0px;gridline-color: rgba(255, 255, 255, 0);}"
        "QTreeView::item { border: 0.5px ; border-style: solid ; border-color: lightgray ;}"));
}

void CameraReportForm::SetReportItems(const CameraReportItems &items)
{
    if (QThread::currentThread() != thread()) {
        CameraReportItems copy = items;
        copy.detach();
        QMetaObject::invokeMethod(this, [this, copy] { SetReportItems(copy); }, Qt::QueuedConnection);
        return;
    }
    model_->SetRows(items);
    view_->update();
    update();
}

void CameraReportForm::resizeEvent(QResizeEvent *event)
{
    const int column = width() / 6;
    for (int c = 0; c < 5; ++c)
        view_->setColumnWidth(c, column);
    QWidget::resizeEvent(event);
}

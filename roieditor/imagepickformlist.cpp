// Picker list part.
#include "roieditor/imagepickformlist.h"

#include <QHBoxLayout>
#include <QListView>

#include "roieditor/imageinfolistmodel.h"

ImagePickForm_List::ImagePickForm_List(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(420);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("QWidget{background-color:#313131;outline:0px;border:none;}"
                                 "QListView{background-color: #1E1E1E;color: white;font-size: 16px;}"
                                 "QListView::item{height: 40px;padding-left: 20px;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 20, 10, 20);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("imageInfoListView"));
    view_->setFixedWidth(400);
    model_ = new imageInfoListModel(this);
    view_->setModel(model_);
    layout->addWidget(view_);
    connect(view_, &QListView::clicked, this, [this](const QModelIndex &index) { emit rowClicked(index.row()); });
}

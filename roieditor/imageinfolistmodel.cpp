// The picker's list model.
#include "roieditor/imageinfolistmodel.h"

imageInfoListModel::imageInfoListModel(QObject *parent) : QAbstractListModel(parent) {}

int imageInfoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

QVariant imageInfoListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 || index.row() >= rows_.size())
        return {};
    return rows_.at(index.row());
}

void imageInfoListModel::SetRows(const QStringList &rows)
{
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

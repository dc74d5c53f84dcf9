// The image picker's list of template or recorded-picture names, one text a row, replaced whole on each rebuild.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class imageInfoListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit imageInfoListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces every row (a model reset).
    void SetRows(const QStringList &rows);
    const QStringList &Rows() const { return rows_; }

private:
    QStringList rows_;
};

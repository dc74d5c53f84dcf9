// The table model behind a camera panel's report form: one row per ROI of the position shown, with its
// limits, measured value and verdict; display only.
#pragma once

#include <QAbstractTableModel>

#include "results/camerareportitem.h"

class CameraReportForm_Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 6;

    explicit CameraReportForm_Model(QObject *parent = nullptr);

    // Replaces every row by a copy of `items` inside one model reset.
    void SetRows(const CameraReportItems &items);
    // The title of column `section` in the display language.
    static QString HeaderText(int section);
    // The titles as the header shows them (a title broken onto two lines where its column is narrow);
    // empty: as HeaderText gives them.
    void SetShownHeaders(const QStringList &shown);
    const CameraReportItems &Rows() const { return rows_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    CameraReportItems rows_;
    QStringList shownHeaders_;
};

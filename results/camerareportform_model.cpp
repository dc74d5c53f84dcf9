// Report table model: cells, colours and headers of the camera report.
#include "results/camerareportform_model.h"

#include <QBrush>
#include <QColor>

#include "core/system/globals.h"

namespace {
// "跳过": a mould passed over unchecked.
constexpr int TextSkipped = 646;
const char *const SkippedColour = "#FF9800";
}  // namespace

CameraReportForm_Model::CameraReportForm_Model(QObject *parent) : QAbstractTableModel(parent) {}

void CameraReportForm_Model::SetRows(const CameraReportItems &items)
{
    beginResetModel();
    rows_ = items;
    // A deep copy: the rows never share storage with the list the cycle built.
    rows_.detach();
    endResetModel();
}

int CameraReportForm_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

int CameraReportForm_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CameraReportForm_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= ColumnCount)
        return QVariant();
    const CameraReportItem &row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: return row.number;
        case 1: return row.tool;
        case 2: return row.lower;
        case 3: return row.upper;
        case 4: return row.skipped ? QVariant() : QVariant(row.value);
        default:
            if (row.skipped)
                return TextRow(TextSkipped);
            return row.ok ? QStringLiteral("OK") : QStringLiteral("NG");
        }
    case Qt::ForegroundRole:
        if (index.column() == 5)
            return QBrush(row.skipped ? QColor(SkippedColour) : QColor(row.ok ? Qt::green : Qt::red));
        return QBrush(QColor(Qt::white));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

QString CameraReportForm_Model::HeaderText(int section)
{
    switch (section) {
    case 0: return tr("序号");
    case 1: return tr("检测工具");
    case 2: return tr("下限");
    case 3: return tr("上限");
    case 4: return tr("检测值");
    case 5: return tr("结果");
    default: return QString();
    }
}

void CameraReportForm_Model::SetShownHeaders(const QStringList &shown)
{
    if (shown == shownHeaders_)
        return;
    shownHeaders_ = shown;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QVariant CameraReportForm_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section;
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    return section < shownHeaders_.size() ? shownHeaders_.at(section) : HeaderText(section);
}

Qt::ItemFlags CameraReportForm_Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

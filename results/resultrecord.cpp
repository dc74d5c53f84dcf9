// Row form of a ResultRecord: the JSON arrays of its ROI lists and the per-code detail entries.
#include "results/resultrecord.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>

namespace {
QJsonArray ToArray(const QList<int> &values)
{
    QJsonArray array;
    for (int v : values)
        array.append(v);
    return array;
}

int Low16Signed(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
}  // namespace

QString RoiDetailsToJson(const QList<QList<int>> &details)
{
    QJsonArray outer;
    for (const QList<int> &entry : details)
        outer.append(ToArray(entry));
    return QString::fromUtf8(QJsonDocument(outer).toJson(QJsonDocument::Compact));
}

QString RoiResultsToJson(const QList<int> &results)
{
    return QString::fromUtf8(QJsonDocument(ToArray(results)).toJson(QJsonDocument::Compact));
}

ResultRow MakeResultRow(const ResultRecord &record)
{
    ResultRow row;
    row.roundStart = record.roundStart.toString(ResultTimeFormat());
    row.detectStart = record.detectStart.toString(ResultTimeFormat());
    row.camera = record.camera;
    row.detect = record.detect;
    row.roiDetail = RoiDetailsToJson(record.roiDetails);
    row.roiResult = RoiResultsToJson(record.roiResults);
    row.result = record.result;
    row.description = record.description;
    return row;
}

std::optional<QList<int>> RoiDetailFor(int code, int value, int a, int b, int c, bool perRoiParams, int alarmArea)
{
    switch (code) {
    case 1:
        return QList<int>{1, value, b, c, a & 255, (a >> 8) & 255};
    case 9:
        return QList<int>{9, value, Low16Signed(b), Low16Signed(c), Low16Signed(a)};
    case 4:
    case 5:
    case 6:
    case 7:
        return QList<int>{};
    case 2:
    case 3:
    case 10:
        return std::nullopt;
    default:  // 0, 8, 11, and codes outside the table, which are checked like the defect variant
        return QList<int>{code, value, b, perRoiParams ? c : alarmArea, a};
    }
}

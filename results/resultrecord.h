// One evaluated detection position of one camera in one moulding cycle, and its res_report row form.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

struct ResultRecord
{
    int camera = 0;           // 0-based
    int detect = 0;           // detection position, 0-based
    QDateTime roundStart;     // start of the moulding cycle
    QDateTime detectStart;    // when the detection engine started on this position
    int result = 0;           // 1 OK, 0 NG
    QList<QList<int>> roiDetails;  // one entry per recorded ROI, in ROI order
    QList<int> roiResults;         // 1 OK / 0 NG per recorded ROI, same order
    QString description;      // working field, overwritten when the row is queued
    // The cycle counts it as the production counters do: false for a manual capture and while result
    // statistics are off. Such a row is kept (temperature curves, export) but left out of the statistics,
    // its description beginning with NotCountedMark.
    bool counted = true;
};
Q_DECLARE_METATYPE(ResultRecord)

// The description of a row the statistics leave out, followed by ": " and the reason when it has one.
inline QString NotCountedMark() { return QStringLiteral("Not counted"); }
inline bool IsNotCounted(const QString &description) { return description.startsWith(NotCountedMark()); }

// The eight column values of one res_report row, in column order.
struct ResultRow
{
    QString roundStart;
    QString detectStart;
    int camera = 0;
    int detect = 0;
    QString roiDetail;
    QString roiResult;
    int result = 0;
    QString description;
};

// Time form of the roundstart and detectstart columns.
inline QString ResultTimeFormat() { return QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"); }

// [[1,350,80,500,0,50],[9,92,80,120,90]]: compact JSON, no blanks.
QString RoiDetailsToJson(const QList<QList<int>> &details);
// [1,0]
QString RoiResultsToJson(const QList<int> &results);

// The row of `record`; the description is taken from the record as it stands.
ResultRow MakeResultRow(const ResultRecord &record);

// The detail entry the detection engine records for one evaluated ROI of function `code` with measured
// `value` and parameters A, B, C. `perRoiParams` is SysParam slot 169 and `alarmArea` slot 150 (they choose
// the alarm area of the defect codes; codes outside the table are recorded like them). No value for the
// codes that are not measured (2, 3, 10).
std::optional<QList<int>> RoiDetailFor(int code, int value, int a, int b, int c, bool perRoiParams, int alarmArea);

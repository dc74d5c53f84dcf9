// Reading result rows of any time range back from the result databases: the statement, the walk over the
// day files of "./ResStatistics" and today's "ResStatistics.db", and the two reads built on it (temperature
// series, per-ROI verdicts). Plain functions on connections of the calling thread, used by the reader thread.
#pragma once

#include <QDate>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "results/resultbuckets.h"
#include "results/resultfilter.h"

namespace ResultSearch {
// One res_report row as read, before its texts are parsed.
struct Row
{
    qint64 idx = 0;
    int camera = 0;
    int detect = 0;
    QString roundStart;
    QString detectStart;
    QString roiDetail;
    QString roiResult;
    int result = 0;
    QString description;
};

// Series key -> points (x: detect start in whole epoch seconds, y: temperature).
using Series = QMap<QString, QVector<QPointF>>;
using RoiResults = ResultBuckets::RoiResults;
// True when the caller wants the read to stop (checked between days and between batches of rows).
using StopCheck = std::function<bool()>;

// Rows fetched per statement: each statement is a short read of its own, so the writer of today's file
// never waits long for the lock.
constexpr int RowsPerBatch = 500;

// The statement selecting the rows of res_report whose cycle start lies in [:from, :to] with the filter's
// camera and position, in batches after row :after; empty for a camera or position below -1.
QString BuildResultQuery(const ResultFilter &filter);

// "./ResStatistics.db" for today, else "ResStatistics/yyyy-MM-dd.db".
QString DayFile(const QDate &day, const QDate &today);

// Calls `row` for every row of the range, day file by day file. A missing day adds nothing; a file that does
// not open or cannot be queried (damaged, not a database) is skipped with a WARNING and named in
// `unreadable` when given. Returns false when `stop` ended the walk.
bool WalkDays(const ResultFilter &filter, const QDate &today, const std::function<void(const Row &)> &row,
              const StopCheck &stop, QStringList *unreadable = nullptr);

// A time of the stored form "yyyy-MM-dd hh:mm:ss.zzz" (invalid for any other text).
QDateTime ParseTime(const QString &text);

// Temperature-alarm entries (function code 9) of the range, per series key, for the filter's ROI position.
bool ReadTemperatures(const ResultFilter &filter, const QDate &today, Series &series, const StopCheck &stop);
// Per-ROI verdicts of the range, keyed by cycle start (as the recorder keys today's verdicts).
bool ReadResults(const ResultFilter &filter, const QDate &today, RoiResults &results, const StopCheck &stop);
}  // namespace ResultSearch

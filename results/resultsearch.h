// Reading result rows of any time range back from the result databases: the statement, the walk over every
// day file of each date ("./ResStatistics/<date>.db", "<date>_N.db" filed beside it, today's
// "ResStatistics.db"), and the reads built on it (temperature series, per-ROI verdicts, cycle counts per
// bucket). Plain functions on connections of the calling thread, used by the reader thread and the exporter.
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

// A text column as the statement holds it: valid only while the row callback runs.
struct Text
{
    const char *data = nullptr;
    int size = 0;
    QString toString() const { return QString::fromUtf8(data, size); }
};

// One row as the statement holds it; only the columns asked for are filled.
struct RowView
{
    qint64 idx = 0;
    int camera = 0;
    int detect = 0;
    int result = 0;
    Text roundStart;
    Text detectStart;
    Text roiDetail;
    Text roiResult;
    Text description;
};

// The text columns a walk reads (idx, idx_camera and idx_detect always come).
enum Column : unsigned {
    RoundStartColumn = 1,
    DetectStartColumn = 2,
    RoiDetailColumn = 4,
    RoiResultColumn = 8,
    ResultColumn = 16,
    DescriptionColumn = 32,
    AllColumns = 63,
    // Not a column: only the rows the statistics count (no "Not counted" description).
    CountedRowsOnly = 64
};

// Series key -> points (x: detect start in whole epoch seconds, y: temperature).
using Series = QMap<QString, QVector<QPointF>>;
using RoiResults = ResultBuckets::RoiResults;
// True when the caller wants the read to stop (checked between days and between batches of rows).
using StopCheck = std::function<bool()>;

// Rows fetched per statement from today's file: each statement is a short read of its own, so the writer of
// that file never waits long for the lock.
constexpr int RowsPerBatch = 500;

// The statement selecting `columns` of the res_report rows whose cycle start lies in [?1, ?2] with the
// filter's camera and position; `batched` reads after row ?5 in idx order, RowsPerBatch at a time. Empty for
// a camera or position below -1.
QByteArray BuildResultQuery(const ResultFilter &filter, unsigned columns = AllColumns, bool batched = false);

// The files holding `day`'s rows, in the order they were filed: "ResStatistics/yyyy-MM-dd.db", then the
// "yyyy-MM-dd_N.db" that rotations filed beside it when the name was taken (by N), and for today
// "./ResStatistics.db" last. Missing ones are included; the walk skips them.
QStringList DayFiles(const QDate &day, const QDate &today);

// Calls `row` for every row of the range, date by date and for each date file by file, then `dayDone` (may
// be empty) once all files of a date are read. A missing file adds nothing; a file that cannot be read
// (damaged, not a result database) is skipped with a WARNING that says so and is named in `unreadable` when
// given. Returns false when `stop` ended the walk.
bool WalkRows(const ResultFilter &filter, const QDate &today, unsigned columns,
              const std::function<void(const RowView &)> &row, const std::function<void(const QDate &)> &dayDone,
              const StopCheck &stop, QStringList *unreadable = nullptr);

// The same walk with every column as text.
bool WalkDays(const ResultFilter &filter, const QDate &today, const std::function<void(const Row &)> &row,
              const StopCheck &stop, QStringList *unreadable = nullptr);

// A time of the stored form "yyyy-MM-dd hh:mm:ss.zzz" (invalid for any other text).
QDateTime ParseTime(const QString &text);

// The elements of a compact JSON array of integers ("[1,0,1]"); false when the text is not such an array
// (the caller then reads it as JSON).
bool ParseIntArray(const char *data, int size, QVector<int> &values);

// Temperature-alarm entries (function code 9) of the range, per series key, for the filter's ROI position.
bool ReadTemperatures(const ResultFilter &filter, const QDate &today, Series &series, const StopCheck &stop,
                      QStringList *unreadable = nullptr);
// Per-ROI verdicts of the range, keyed by detect start, so that a position checked again in the same cycle
// keeps both verdicts.
bool ReadResults(const ResultFilter &filter, const QDate &today, RoiResults &results, const StopCheck &stop,
                 QStringList *unreadable = nullptr);
// The buckets of the filter's range and its cycles counted into them, as BuildRangeBuckets and
// CountCyclesPerBucket over ReadResults would give, without holding the verdicts: memory grows with one
// date's rows at most.
bool CountResults(const ResultFilter &filter, const QDate &today, ResultBuckets &buckets, const StopCheck &stop,
                  QStringList *unreadable = nullptr);
}  // namespace ResultSearch

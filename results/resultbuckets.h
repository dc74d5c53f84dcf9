// The time buckets of a statistics range and the moulding cycles counted into them: today's 24 hours, the
// buckets of a searched range, and the OK/NG cycle counts with the totals and the NG rate. A plain value, so
// the reader thread fills its own copy and hands it to the screens whole.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

#include "results/resultfilter.h"
#include "results/roiresultentry.h"
#include "results/roiverdictkey.h"

struct ResultBuckets
{
    // Per-ROI result key -> verdict, in key (time) order.
    using RoiResults = QMap<RoiVerdictKey, RoiResultEntry>;

    double bucketSeconds = 3600.0;
    QList<QStringList> bucketLabels{QStringList(), QStringList()};  // [start labels, end labels], "MM-dd hh:mm:ss"
    QList<int> okCounts;
    QList<int> ngCounts;
    QDateTime rangeStart;
    QDateTime rangeEnd;
    QDateTime lastCycleStart;
    bool cycleNg = false;
    int totalCycles = 0;
    int ngCycles = 0;
    double ngRate = 0.0;  // percent; 0 when no cycle was counted

    // 24 one-hour buckets of `today`.
    void BuildDayBuckets(const QDate &today);
    // Buckets of the filter's range: one per hour up to 24 hours, else 24 equal ones; the last ends at the
    // range end.
    void BuildRangeBuckets(const ResultFilter &filter);
    // Counts each moulding cycle of `results` that matches the filter once, in the bucket of its cycle start;
    // a cycle is NG when any of its matching entries is NG. A cycle that starts at the range end or later
    // lies outside the range; an entry whose key holds no time is not counted.
    void CountCyclesPerBucket(const ResultFilter &filter, const RoiResults &results);

    // The same count fed one per-ROI entry at a time, in key order (a search feeds it without a map):
    // BeginCount, CountEntry for each entry, EndCount. `roundMs` is the cycle start in epoch milliseconds.
    void BeginCount(const ResultFilter &filter);
    void CountEntry(int camera, int detect, int position, int verdict, qint64 roundMs, bool roundValid);
    void EndCount();
    // [OK counts, NG counts].
    QList<QList<int>> GetBucketCounts() const { return {okCounts, ngCounts}; }

private:
    struct Count
    {
        int camera = -1;
        int detect = -1;
        int position = -1;
        int buckets = 0;
        qint64 startMs = 0;
        bool startValid = false;
        qint64 endMs = 0;
        bool endValid = false;
        qint64 lastMs = 0;
        bool lastValid = false;
        int total = 0;
        int ng = 0;
    };
    Count count_;
};

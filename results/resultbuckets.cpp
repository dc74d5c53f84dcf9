// Statistics buckets and the cycle count per bucket.
#include "results/resultbuckets.h"

#include <QtMath>

namespace {
const QString LabelFormat = QStringLiteral("MM-dd hh:mm:ss");

// Buckets of a range: whole hours, at most 24.
int HourBuckets(const QDateTime &start, const QDateTime &end)
{
    const double hours = std::ceil(double(start.secsTo(end)) / 3600.0);
    return int(qMin(hours, 24.0));
}

bool Matches(int wanted, int value)
{
    return wanted == -1 || wanted == value;
}
}  // namespace

void ResultBuckets::BuildDayBuckets(const QDate &today)
{
    rangeStart = QDateTime(today, QTime(0, 0, 0));
    rangeEnd = QDateTime(today.addDays(1), QTime(0, 0, 0));
    const qint64 step = rangeStart.secsTo(rangeEnd) / 24;
    bucketSeconds = double(step);
    QStringList starts;
    QStringList ends;
    QDateTime cursor = rangeStart;
    for (int i = 0; i < 24; ++i) {
        starts << cursor.toString(LabelFormat);
        ends << cursor.addSecs(3600).toString(LabelFormat);
        cursor = cursor.addSecs(step);
    }
    bucketLabels = {starts, ends};
}

void ResultBuckets::BuildRangeBuckets(const ResultFilter &filter)
{
    const qint64 seconds = filter.start.secsTo(filter.end);
    rangeStart = filter.start;
    rangeEnd = filter.end;
    const double n = std::ceil(double(seconds) / 3600.0);
    int loops = 0;
    if (n > 24) {
        bucketSeconds = double(seconds) / 24.0;
        loops = 23;
    } else {
        bucketSeconds = 3600.0;
        loops = qMax(0, int(n) - 1);
    }
    const qint64 step = qint64(bucketSeconds);
    QStringList starts;
    QStringList ends;
    QDateTime cursor = rangeStart;
    for (int i = 0; i < loops; ++i) {
        starts << cursor.toString(LabelFormat);
        ends << cursor.addSecs(step).toString(LabelFormat);
        cursor = cursor.addSecs(step);
    }
    starts << cursor.toString(LabelFormat);
    ends << rangeEnd.toString(LabelFormat);
    bucketLabels = {starts, ends};
}

void ResultBuckets::CountCyclesPerBucket(const ResultFilter &filter, const RoiResults &results)
{
    BeginCount(filter);
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        const RoiVerdictKey &key = it.key();
        if (!key.HasTime())
            continue;
        const RoiResultEntry &entry = it.value();
        CountEntry(key.camera, key.detect, key.roi, entry.verdict,
                   entry.roundStart.isValid() ? entry.roundStart.toMSecsSinceEpoch() : 0,
                   entry.roundStart.isValid());
    }
    EndCount();
}

void ResultBuckets::BeginCount(const ResultFilter &filter)
{
    okCounts.clear();
    ngCounts.clear();
    lastCycleStart = QDateTime();
    cycleNg = false;
    count_ = Count();
    count_.camera = filter.camera;
    count_.detect = filter.detect;
    count_.position = filter.position;
    count_.buckets = HourBuckets(filter.start, filter.end);
    count_.startValid = rangeStart.isValid();
    count_.startMs = count_.startValid ? rangeStart.toMSecsSinceEpoch() : 0;
    count_.endValid = rangeEnd.isValid();
    count_.endMs = count_.endValid ? rangeEnd.toMSecsSinceEpoch() : 0;
    for (int i = 0; i < count_.buckets; ++i) {
        okCounts << 0;
        ngCounts << 0;
    }
}

void ResultBuckets::CountEntry(int camera, int detect, int position, int verdict, qint64 roundMs, bool roundValid)
{
    Count &c = count_;
    if (!Matches(c.camera, camera) || !Matches(c.detect, detect) || !Matches(c.position, position))
        return;
    if (bucketSeconds <= 0)
        return;
    // Whole seconds from the range start, as QDateTime::secsTo counts them (0 for an invalid time).
    const qint64 seconds = (roundValid && c.startValid) ? (roundMs - c.startMs) / 1000 : 0;
    const qint64 g = qint64(std::floor(double(seconds) / bucketSeconds));
    if (g < 0 || g >= c.buckets)
        return;
    // The range ends before its end time: a cycle starting exactly then belongs to the next range.
    if (roundValid && c.endValid && roundMs >= c.endMs)
        return;
    const bool ok = verdict != 0;
    if (c.lastValid && roundValid && roundMs == c.lastMs) {
        if (ok || cycleNg)
            return;
        okCounts[int(g)] -= 1;
        ngCounts[int(g)] += 1;
        cycleNg = true;
        ++c.ng;
        return;
    }
    ++c.total;
    c.lastMs = roundMs;
    c.lastValid = roundValid;
    if (ok) {
        okCounts[int(g)] += 1;
        cycleNg = false;
    } else {
        ngCounts[int(g)] += 1;
        cycleNg = true;
        ++c.ng;
    }
}

void ResultBuckets::EndCount()
{
    lastCycleStart = count_.lastValid ? QDateTime::fromMSecsSinceEpoch(count_.lastMs) : QDateTime();
    totalCycles = count_.total;
    ngCycles = count_.ng;
    // With no cycle the rate is 0 %, not a division by zero.
    ngRate = count_.total > 0 ? count_.ng * 100.0 / count_.total : 0.0;
}

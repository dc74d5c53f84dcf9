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
    okCounts.clear();
    ngCounts.clear();
    int total = 0;
    int ng = 0;
    lastCycleStart = QDateTime();
    cycleNg = false;
    const int buckets = HourBuckets(filter.start, filter.end);
    for (int i = 0; i < buckets; ++i) {
        okCounts << 0;
        ngCounts << 0;
    }
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        // "T:yyyy-MM-dd hh:mm:ss.zzz_C:c_D:d_F:p"
        const QString &key = it.key();
        if (key.size() < 37)
            continue;
        const int camera = key.at(28).unicode() - '0';
        const int detect = key.at(32).unicode() - '0';
        bool positionOk = false;
        const int position = key.mid(36).toInt(&positionOk);
        if (!positionOk || !Matches(filter.camera, camera) || !Matches(filter.detect, detect) ||
            !Matches(filter.position, position))
            continue;
        const RoiResultEntry &entry = it.value();
        if (bucketSeconds <= 0)
            continue;
        const qint64 g = qint64(std::floor(double(rangeStart.secsTo(entry.roundStart)) / bucketSeconds));
        if (g < 0 || g >= buckets)
            continue;
        const bool ok = entry.verdict != 0;
        if (lastCycleStart.isValid() && entry.roundStart == lastCycleStart) {
            if (ok || cycleNg)
                continue;
            okCounts[int(g)] -= 1;
            ngCounts[int(g)] += 1;
            cycleNg = true;
            ++ng;
            continue;
        }
        ++total;
        lastCycleStart = entry.roundStart;
        if (ok) {
            okCounts[int(g)] += 1;
            cycleNg = false;
        } else {
            ngCounts[int(g)] += 1;
            cycleNg = true;
            ++ng;
        }
    }
    totalCycles = total;
    ngCycles = ng;
    // With no cycle the rate is 0 %, not a division by zero.
    ngRate = total > 0 ? ng * 100.0 / total : 0.0;
}

// The hourly OK/NG statistics store (table resstatistics) and the production-day bookkeeping of
// ResStatistics.db: "restime.txt" and the rotation of the finished day into "./ResStatistics".
#pragma once

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <functional>

#include "results/counternode.h"
#include "results/resultwriter.h"

class ResStatisticsStore
{
public:
    // Text row shown when ResStatistics.db does not open (the handler reboots after the box).
    static constexpr int OpenFailedTextRow = 544;

    // Creates ResStatistics.db when missing, loads the counters and the day start. When the database does
    // not open, the open-failure handler runs (the main window shows the warning box and reboots).
    ResStatisticsStore();
    ~ResStatisticsStore();
    ResStatisticsStore(const ResStatisticsStore &) = delete;
    ResStatisticsStore &operator=(const ResStatisticsStore &) = delete;

    // Called with text row 544 when ResStatistics.db cannot be opened at construction; empty: only logged.
    static void SetOpenFailureHandler(std::function<void(int textRow)> handler);

    // Day check, then adds 1 to the OK or NG count of `hour` (0..23) for camera 0..7 (8 = all cameras) and
    // position 0..7 (8 = all positions), together with the totals over cameras and positions, and hands the
    // rows in use to the writer thread (one transaction; retried until written). False for an out-of-range
    // argument.
    bool CountResult(int hour, bool ok, int camera, int position);

    // Files ResStatistics.db under the day's date when the calendar date has changed since the day start.
    void CheckNewDay();
    // Moves ResStatistics.db into the day folder and starts an empty one; false when the rename failed.
    bool RotateDatabase();
    // Creates ResStatistics.db with both tables and every counter row; false on failure.
    static bool CreateResDB();
    // Day start and day name from "restime.txt", computing and writing them when it is missing, unreadable
    // or not plausible.
    void LoadDayStart();

    // Today 08:00, or yesterday's 08:00 before 08:00, in epoch seconds.
    static quint32 ComputeDayStart(const QDateTime &now);
    // A stored day start is taken when it lies between 2000-01-01 and `now` (a minute's tolerance), or is
    // today's 08:00; any other is refused with a WARNING and computed again.
    static bool PlausibleDayStart(quint32 dayStart, const QDateTime &now);

    quint32 DayStart() const { return dayStart; }
    QString DayName() const { return dayName; }
    // Counter of camera 0..8 and position 0..8 as held in memory.
    const CounterNode &Counter(int camera, int position) const;

private:
    CounterNode &NodeOf(int camera, int position);
    void LoadCounters();
    bool ReadCounterRow(CounterNode &counter, const QString &name);
    bool SaveCounters();
    void WriteDayStart();

    // Index 0..7 the cameras, 8 the total node; each with 8 position counters.
    QVector<CounterNode> nodes;
    quint32 dayStart = 0;
    QString dayName;
    QSqlQuery query;
};

// The lasting store of the main window (null until it is built).
extern ResStatisticsStore *gpResStatisticsStore;

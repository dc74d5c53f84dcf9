// The single data layer of the result database: assembles the current ResultRecord, queues and writes the
// res_report rows, keeps today's temperature series and per-ROI verdicts, and runs the regular-recording timer.
#pragma once

#include <QFuture>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>

#include "results/datathread.h"
#include "results/resultbuckets.h"
#include "results/resultexporter.h"
#include "results/resultfilter.h"
#include "results/resultrecord.h"
#include "results/resultsearch.h"
#include "results/roiresultentry.h"

// The bucket members (bucketLabels, okCounts, ngCounts, totalCycles, ngCycles, ngRate, ...) come from
// ResultBuckets: the screens read them after a count or a finished search.
class TemperatureChartData : public QObject, public ResultBuckets
{
    Q_OBJECT

public:
    // Series key -> points (x: detect start in whole epoch seconds, y: temperature), in key order.
    using Series = ResultSearch::Series;
    // Per-ROI result key -> verdict, in key order.
    using RoiResults = ResultSearch::RoiResults;

    // The process-wide instance, created on first use (start-up calls it first, in the GUI thread).
    static TemperatureChartData *instance();

    // The process uses instance(); tests build their own.
    explicit TemperatureChartData(QObject *parent = nullptr);
    ~TemperatureChartData() override;

    // Points the connection "ResDB" at ResStatistics.db and starts the read of today's rows on the global
    // thread pool; rows recorded meanwhile wait in memory. Called once at start-up.
    void Init();

    // Replaces the record being assembled (callers copy it, change their fields and hand it back).
    void SetCurrentResult(const ResultRecord &record);
    ResultRecord CurrentResult() const { return currentResult; }

    // Queues the row of the current record; the queue goes to the writer thread once today's rows have been
    // read (the GUI thread never waits for the disk).
    void InsertResult();
    // The same with `description` in place of the regular-recording mark, which waits for the next row:
    // a position judged without measuring (a camera that gave no new picture).
    void InsertResult(const QString &description);

    // Adds the current record to today's series (temperature ROIs) and per-ROI verdicts.
    void AppendTemperatureSamples();

    // Hands every queued row, in order, to the writer thread once today's rows have been read.
    bool FlushQueue();

    // Regular-recording interval in minutes; 0 or less leaves the timer stopped.
    void SetRegularInterval(int minutes);
    int RegularInterval() const { return regularMinutes; }
    bool IsRegularTimerActive() const { return regularTimer.isActive(); }
    int RegularTimerInterval() const { return regularTimer.interval(); }
    // The regular timer's tick: the next stored row is a regular recording.
    void OnRegularTimer() { regularMark = true; }

    void SetFilter(const ResultFilter &value) { filter = value; }
    ResultFilter Filter() const { return filter; }

    // searchSeries in history mode (chartMode 2), else today's series; a copy.
    Series GetTemperatureSeries();
    // A copy of the samples added since the plot's last live refresh.
    Series PendingSeries();
    void ClearPendingSamples();
    // Empty today's series and per-ROI verdicts (the day rotation calls both, verdicts first).
    void ClearTodaySeries();
    void ClearTodayRoiResults();
    Series TodaySeries();
    RoiResults TodayRoiResults();


    // "C:%1_D:%2_F:%3"
    static QString SeriesKey(int camera, int detect, int position);
    static QString SeriesKey(const ResultFilter &f) { return SeriesKey(f.camera, f.detect, f.position); }
    // The key of ROI `position` of (camera, detect) in the cycle started at `timeText`, the stored form
    // "yyyy-MM-dd hh:mm:ss.zzz".
    static RoiVerdictKey RoiResultKey(const QString &timeText, int camera, int detect, int position)
    {
        return RoiVerdictKey(timeText, camera, detect, position);
    }
    static RoiVerdictKey RoiResultKey(const ResultFilter &f)
    {
        return RoiResultKey(f.timeText, f.camera, f.detect, f.position);
    }

    // Today's 24 hourly buckets and their labels.
    void BuildTodayBuckets();
    // Buckets of the filter's range.
    void BuildRangeBuckets() { ResultBuckets::BuildRangeBuckets(filter); }
    // Counts the cycles of today's verdicts (resultReadRequested 0) into the buckets; with 1 the counts of
    // the last search stay. Not while a search runs.
    void CountCyclesPerBucket();

    // Starts the reader on a copy of the filter, chartMode and resultReadRequested; the reader thread's
    // readTempFinished / readResFinished follow when the result is in place. A search started while another
    // runs replaces it: the running one is stopped and its result dropped.
    void StartRead();
    // Drops the running search (a screen closed); nothing of it is shown.
    void CancelRead();
    bool ReadRunning() const { return readRunning; }

    // Exports the rows of the filter just set (start, end, camera, position) into a new folder inside
    // `directory`: mode 1 all rows, mode 2 the regular recordings. Nothing happens while an export runs;
    // exportFinish follows its end, and Exporter() tells whether it succeeded.
    void Export(int mode, const QString &directory);
    ResultExporter *Exporter() const { return exporter; }
    dataThread *Reader() const { return reader; }

    bool InsertsAllowed() const { return insertsAllowed.load(std::memory_order_acquire); }
    int QueuedRows() const { return insertQueue.size(); }
    QList<ResultRow> QueuedRowList() const { return insertQueue; }

    // Blocks until the start-up read has ended (tests; nothing in the running system waits for it).
    void WaitForStartupRead();
    // Runs on the pool thread after today's rows were read and before inserts are allowed (tests hold the
    // read there to record rows meanwhile).
    void SetStartupReadHook(std::function<void()> hook) { startupReadHook = std::move(hook); }

    // Read or written by the screens, the reader and the export.
    int chartMode = 0;            // 0 live, 1 live paused, 2 history
    int resultReadRequested = 0;  // 1 makes the reader read results
    Series searchSeries;
    // Left empty: a search counts the verdicts as it reads them instead of holding a month of them.
    RoiResults searchRoiResults;
    // Day files the last search found damaged and could not read (the screens tell the operator).
    QStringList unreadableFiles;
    QStringList unreadableDays;  // their dates, "yyyy-MM-dd"
    bool exportBusy = false;
    QString databaseName;

signals:
    void exportFinish();

private:
    // Queues the row of the current record with the description it holds.
    void QueueCurrentResult();
    void ReadToday();
    void LaunchRead(const ResultReadRequest &request);
    void OnReaderFinished();

    QList<ResultRow> insertQueue;
    int droppedRows = 0;
    Series todaySeries;
    Series pendingSeries;
    RoiResults todayRoiResults;
    ResultFilter filter;
    std::atomic<bool> insertsAllowed{false};
    ResultRecord currentResult;
    QTimer regularTimer;
    bool regularMark = true;
    int regularMinutes = 30;
    QMutex dataMutex;  // today's series, the pending samples and today's per-ROI verdicts
    QFuture<void> startupRead;
    std::function<void()> startupReadHook;

    dataThread *reader = nullptr;
    ResultExporter *exporter = nullptr;
    bool readRunning = false;
    quint64 readGeneration = 0;     // the newest search
    quint64 runningGeneration = 0;  // the search the reader runs
    bool readPending = false;
    ResultReadRequest pendingRequest;
};

// A month of results searched as a plant makes them: 8 cameras, one verdict each every 20 s, for 30 days
// (29 day files and a full today's file, 1,036,800 rows). Measures the 30-day statistics search (time and
// memory growth) while another thread commits result rows into today's file as the writer thread does (the
// longest and the p99 wait of such an insert), the temperature history search of the month, and the
// exporter's month of one camera beside a plain SQLite read of the same rows. Prints the three figures
// the screens depend on at the end: search seconds and MB, exporter / plain read, longest insert wait.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "resultdayfiles.h"
#include "results/datathread.h"
#include "results/resultcsvexport.h"
#include "results/resultsearch.h"

namespace {
constexpr int Cameras = 8;
constexpr int VerdictsPerDay = 24 * 3600 / 20;  // one every 20 s per camera
constexpr int Days = 30;
const QDate Today(2026, 12, 17);

QList<ResultRecord> DayOfVerdicts(const QDate &day)
{
    QList<ResultRecord> records;
    records.reserve(VerdictsPerDay * Cameras);
    for (int i = 0; i < VerdictsPerDay; ++i) {
        const QDateTime start(day, QTime(0, 0).addSecs(20 * i));
        for (int c = 0; c < Cameras; ++c) {
            ResultRecord r;
            r.roundStart = start;
            r.detectStart = start.addMSecs(300 + 40 * c);
            r.camera = c;
            r.detect = i % 2;
            const bool ng = (i * 7 + c) % 97 == 0;
            r.roiResults = {1, ng ? 0 : 1};
            r.roiDetails = {{9, 80 + (i + c) % 20, 80, 120, 90}, {1, 350, 80, 500, 0, 50}};
            r.result = ng ? 0 : 1;
            records << r;
        }
    }
    return records;
}

struct Folder
{
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    Folder()
    {
        QDir::setCurrent(dir.path());
        for (int k = Days - 1; k >= 1; --k) {
            const QDate day = Today.addDays(-k);
            ResultDayFiles::Write(QStringLiteral("ResStatistics/%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd"))),
                                  DayOfVerdicts(day));
        }
        ResultDayFiles::Write(QStringLiteral("ResStatistics.db"), DayOfVerdicts(Today));
    }
    ~Folder() { QDir::setCurrent(previous); }
};

Folder &Month()
{
    static Folder folder;
    return folder;
}

ResultFilter MonthFilter(int camera = -1)
{
    ResultFilter filter;
    filter.camera = camera;
    filter.start = QDateTime(Today.addDays(-(Days - 1)), QTime(0, 0));
    filter.end = QDateTime(Today, QTime(23, 59, 59, 999));
    return filter;
}

// Resident memory now and at its peak since the peak was last reset, in kB.
qint64 StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Commits one row every 5 ms into today's file on a connection of its own; records each commit's time.
void InsertLoop(std::atomic<bool> &stop, std::vector<qint64> &waitsNs)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("benchInsert"));
        db.setDatabaseName(QStringLiteral("ResStatistics.db"));
        db.open();
        QSqlQuery query(db);
        ResultRecord record;
        record.roundStart = QDateTime(Today, QTime(23, 59, 59, 990));
        record.detectStart = record.roundStart;
        record.roiResults = {1, 1};
        record.roiDetails = {{9, 85, 80, 120, 90}, {1, 350, 80, 500, 0, 50}};
        record.result = 1;
        const ResultRow row = MakeResultRow(record);
        while (!stop.load()) {
            QElapsedTimer t;
            t.start();
            db.transaction();
            query.prepare(QStringLiteral("INSERT INTO res_report (roundstart, detectstart, idx_camera, idx_detect, "
                                         "roi_detail, roi_result, result, description) VALUES (?, ?, 0, 0, ?, ?, 1, '')"));
            query.addBindValue(row.roundStart);
            query.addBindValue(row.detectStart);
            query.addBindValue(row.roiDetail);
            query.addBindValue(row.roiResult);
            query.exec();
            db.commit();
            waitsNs.push_back(t.nsecsElapsed());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("benchInsert"));
}

double QuantileMs(std::vector<qint64> waits, double q)
{
    if (waits.empty())
        return 0.0;
    std::sort(waits.begin(), waits.end());
    return double(waits[size_t(q * double(waits.size() - 1))]) / 1e6;
}

// The figures printed at the end.
struct Summary
{
    double searchSeconds = -1;
    double searchMb = -1;
    double insertMaxMs = -1;
    double exportMs = -1;
    double plainMs = -1;
} summary;

void BM_MonthStatisticsSearchBesideInserts(benchmark::State &state)
{
    Month();
    ResultReadRequest request;
    request.filter = MonthFilter();
    request.resultReadRequested = 1;
    request.today = Today;
    std::vector<qint64> waits;
    double searchMs = 0;
    double growthMb = 0;
    int cycles = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread inserts(InsertLoop, std::ref(stop), std::ref(waits));
        // The month's generation left freed memory resident; given back first, it cannot hide the growth.
        malloc_trim(0);
        const qint64 before = StatusKb("VmRSS:");
        ResetPeak();
        QElapsedTimer t;
        t.start();
        const ResultReadOutput output = dataThread::Read(request, {});
        searchMs = double(t.nsecsElapsed()) / 1e6;
        growthMb = double(StatusKb("VmHWM:") - before) / 1024.0;
        cycles = output.buckets.totalCycles;
        stop = true;
        inserts.join();
        benchmark::DoNotOptimize(output.buckets.totalCycles);
    }
    state.counters["search_ms"] = searchMs;
    state.counters["memory_growth_mb"] = growthMb;
    state.counters["cycles"] = cycles;
    state.counters["inserts"] = double(waits.size());
    state.counters["insert_wait_p99_ms"] = QuantileMs(waits, 0.99);
    state.counters["insert_wait_max_ms"] = QuantileMs(waits, 1.0);
    summary.searchSeconds = searchMs / 1000.0;
    summary.searchMb = growthMb;
    summary.insertMaxMs = QuantileMs(waits, 1.0);
}

void BM_MonthTemperatureSearch(benchmark::State &state)
{
    Month();
    ResultReadRequest request;
    request.filter = MonthFilter();
    request.chartMode = 2;
    request.today = Today;
    int points = 0;
    for (auto _ : state) {
        const ResultReadOutput output = dataThread::Read(request, {});
        points = 0;
        for (const auto &series : output.series)
            points += series.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = points;
}

// The rows of one camera over the month through SQLite alone: the same statement on each day file, every
// column stepped and its text touched.
void PlainRead(int camera, qint64 *rows)
{
    *rows = 0;
    const ResultFilter filter = MonthFilter(camera);
    for (QDate day = filter.start.date(); day <= filter.end.date(); day = day.addDays(1)) {
        const QString file = day == Today ? QStringLiteral("ResStatistics.db")
                                          : QStringLiteral("ResStatistics/%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT idx, roundstart, detectstart, idx_camera, idx_detect, roi_detail, roi_result, result, "
                           "description FROM res_report WHERE roundstart >= ?1 AND roundstart <= ?2 AND idx_camera = ?3",
                           -1, &st, nullptr);
        const QByteArray from = QDateTime(day, QTime(0, 0)).toString(ResultTimeFormat()).toLatin1();
        const QByteArray to = QDateTime(day, QTime(23, 59, 59, 999)).toString(ResultTimeFormat()).toLatin1();
        sqlite3_bind_text(st, 1, from.constData(), from.size(), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, to.constData(), to.size(), SQLITE_STATIC);
        sqlite3_bind_int(st, 3, camera);
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 9; ++c) {
                const unsigned char *text = sqlite3_column_text(st, c);
                bytes += sqlite3_column_bytes(st, c) + (text ? text[0] : 0);
            }
            ++*rows;
        }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

void BM_ExportOneCameraMonth(benchmark::State &state)
{
    Month();
    QTemporaryDir out;
    double exportMs = 0;
    double plainMs = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        PlainRead(0, &rows);
        plainMs = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        QString error;
        const bool ok = ResultCsvExport::Write(MonthFilter(0), Today, out.filePath(QStringLiteral("export")), false,
                                               QString(), &error);
        exportMs = double(t.nsecsElapsed()) / 1e6;
        if (!ok)
            state.SkipWithError(error.toLocal8Bit().constData());
    }
    state.counters["rows"] = double(rows);
    state.counters["export_ms"] = exportMs;
    state.counters["plain_read_ms"] = plainMs;
    state.counters["export_over_plain"] = plainMs > 0 ? exportMs / plainMs : 0;
    summary.exportMs = exportMs;
    summary.plainMs = plainMs;
}

// The same inserts for the same time with no search: what the disk alone makes them wait.
void BM_InsertsWithoutSearch(benchmark::State &state)
{
    Month();
    std::vector<qint64> waits;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread inserts(InsertLoop, std::ref(stop), std::ref(waits));
        std::this_thread::sleep_for(std::chrono::seconds(5));
        stop = true;
        inserts.join();
    }
    state.counters["inserts"] = double(waits.size());
    state.counters["insert_wait_p99_ms"] = QuantileMs(waits, 0.99);
    state.counters["insert_wait_max_ms"] = QuantileMs(waits, 1.0);
}
BENCHMARK(BM_InsertsWithoutSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MonthStatisticsSearchBesideInserts)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MonthTemperatureSearch)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportOneCameraMonth)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double load[3] = {0, 0, 0};
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = loadavg.readAll().split(' ');
        for (int i = 0; i < 3 && i < parts.size(); ++i)
            load[i] = parts.at(i).toDouble();
    }
    std::printf("\nmonth statistics search: %.2f s, %.1f MB more memory (targets 3 s, 100 MB)\n",
                summary.searchSeconds, summary.searchMb);
    std::printf("exporter, one camera's month: %.0f ms, plain SQLite read %.0f ms, ratio %.2f (target 1.5)\n",
                summary.exportMs, summary.plainMs, summary.plainMs > 0 ? summary.exportMs / summary.plainMs : 0.0);
    std::printf("longest insert wait during the search: %.1f ms (target 50 ms)\n", summary.insertMaxMs);
    std::printf("load average: %.2f %.2f %.2f on %u threads\n", load[0], load[1], load[2],
                std::thread::hardware_concurrency());
    return 0;
}

// A 30-day statistics search against the machine cycle's inserts: 30 generated day files and a full today's
// file (8 cameras x 4 positions, one cycle every 5 minutes), searched by the reader while another thread commits one
// result row every 5 ms into today's file, as the writer thread does. Reports the longest and the p99 wait of
// an insert, the search time and the rows read, beside the same inserts without a search (the disk's own share).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "resultdayfiles.h"
#include "results/datathread.h"

namespace {
constexpr int Cameras = 8;
constexpr int Positions = 4;
constexpr int CyclesPerDay = 24 * 12;  // one cycle every 5 minutes
constexpr int Days = 30;
const QDate Today(2026, 12, 17);

QList<ResultRecord> DayOfCycles(const QDate &day)
{
    QList<ResultRecord> records;
    records.reserve(CyclesPerDay * Cameras * Positions);
    for (int i = 0; i < CyclesPerDay; ++i) {
        const QDateTime start(day, QTime(0, 0).addSecs(300 * i));
        for (int d = 0; d < Positions; ++d)
            for (int c = 0; c < Cameras; ++c)
                records << ResultDayFiles::Cycle(start, c, d, {1, (i % 50) ? 1 : 0, 1});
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
        for (int k = Days; k >= 1; --k) {
            const QDate day = Today.addDays(-k);
            ResultDayFiles::Write(QStringLiteral("ResStatistics/%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd"))),
                                  DayOfCycles(day));
        }
        ResultDayFiles::Write(QStringLiteral("ResStatistics.db"), DayOfCycles(Today));
    }
    ~Folder() { QDir::setCurrent(previous); }
};

// Commits one row every 5 ms into today's file on a connection of its own; records each commit's time.
void InsertLoop(std::atomic<bool> &stop, std::vector<qint64> &waitsNs)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("benchInsert"));
        db.setDatabaseName(QStringLiteral("ResStatistics.db"));
        db.open();
        QSqlQuery query(db);
        const ResultRow row = MakeResultRow(ResultDayFiles::Cycle(QDateTime(Today, QTime(23, 59)), 0, 0, {1, 1, 1}));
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

void BM_ThirtyDaySearchBesideInserts(benchmark::State &state)
{
    static Folder folder;
    ResultReadRequest request;
    request.filter.start = QDateTime(Today.addDays(-Days), QTime(0, 0));
    request.filter.end = QDateTime(Today, QTime(23, 59, 59, 999));
    request.resultReadRequested = 1;
    request.today = Today;
    std::vector<qint64> waits;
    double searchMs = 0;
    int entries = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread inserts(InsertLoop, std::ref(stop), std::ref(waits));
        QElapsedTimer t;
        t.start();
        const ResultReadOutput output = dataThread::Read(request, {});
        searchMs = double(t.nsecsElapsed()) / 1e6;
        entries = output.roiResults.size();
        stop = true;
        inserts.join();
        benchmark::DoNotOptimize(output.buckets.totalCycles);
    }
    std::sort(waits.begin(), waits.end());
    auto quantileMs = [&](double q) {
        return waits.empty() ? 0.0 : double(waits[size_t(q * double(waits.size() - 1))]) / 1e6;
    };
    state.counters["search_ms"] = searchMs;
    state.counters["roi_entries_read"] = entries;
    state.counters["inserts"] = double(waits.size());
    state.counters["insert_wait_p99_ms"] = quantileMs(0.99);
    state.counters["insert_wait_max_ms"] = quantileMs(1.0);
}
// The same inserts for the same time with no search: what the disk alone makes them wait.
void BM_InsertsWithoutSearch(benchmark::State &state)
{
    static Folder folder;
    std::vector<qint64> waits;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread inserts(InsertLoop, std::ref(stop), std::ref(waits));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        stop = true;
        inserts.join();
    }
    std::sort(waits.begin(), waits.end());
    auto quantileMs = [&](double q) {
        return waits.empty() ? 0.0 : double(waits[size_t(q * double(waits.size() - 1))]) / 1e6;
    };
    state.counters["inserts"] = double(waits.size());
    state.counters["insert_wait_p99_ms"] = quantileMs(0.99);
    state.counters["insert_wait_max_ms"] = quantileMs(1.0);
}
BENCHMARK(BM_InsertsWithoutSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThirtyDaySearchBesideInserts)->Unit(benchmark::kMillisecond)->Iterations(2);
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

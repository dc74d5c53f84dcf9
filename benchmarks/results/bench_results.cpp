// Cost of recording a production day: 8 cameras x 4 positions, one cycle every 5 s for 24 h. Reports the
// GUI-thread time per cycle and the worst single verdict (row, temperature samples, hourly count), the time
// the writer thread needs to put the day on disk, and the size of the day's file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <vector>

#include "core/system/globals.h"
#include "results/resstatisticsstore.h"
#include "results/resultclock.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/temperaturechartdata.h"

namespace {
constexpr int Cameras = 8;
constexpr int Positions = 4;
constexpr int CyclesPerDay = 24 * 3600 / 5;

// A working folder of its own, and a clock that walks through one day from 08:00 on.
struct Day
{
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(8, 0, 1));

    Day()
    {
        QDir::setCurrent(dir.path());
        ResultClock::SetForTest([this] { return now; }, [](int) {});
    }
    ~Day()
    {
        ResultWriter::instance()->Drain();
        ResultClock::Reset();
        QDir::setCurrent(previous);
    }
};

qint64 ThreadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Resident memory of the process: today's per-ROI verdicts are all held in memory.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

// A position with a defect, a spot, a temperature and a similarity ROI.
ResultRecord Verdict(const QDateTime &cycle, int camera, int detect)
{
    ResultRecord r;
    r.camera = camera;
    r.detect = detect;
    r.roundStart = cycle;
    r.detectStart = cycle.addMSecs(200 + 50 * detect);
    r.result = camera == 3 && detect == 1 ? 0 : 1;
    r.roiDetails = {{0, 120, 30, 500, 7}, {1, 350, 80, 500, 0, 50}, {9, 92, 80, 120, 90}, {}};
    r.roiResults = {1, r.result, 1, 1};
    return r;
}

void BM_ProductionDay(benchmark::State &state)
{
    Day day;
    CameraCount = Cameras;
    DetectCount = Positions;
    ResStatisticsStore store;
    store.CheckNewDay();
    TemperatureChartData data;
    data.Init();
    data.WaitForStartupRead();
    data.SetRegularInterval(30);
    std::vector<qint64> verdictNs;
    verdictNs.reserve(size_t(CyclesPerDay) * Cameras * Positions);
    qint64 worstCpuNs = 0;
    int cycles = 0;
    for (auto _ : state) {
        store.CheckNewDay();
        for (int d = 0; d < Positions; ++d) {
            for (int c = 0; c < Cameras; ++c) {
                QElapsedTimer t;
                t.start();
                const qint64 cpuStart = ThreadCpuNs();
                ResultRecord r = Verdict(day.now, c, d);
                data.SetCurrentResult(r);
                data.AppendTemperatureSamples();
                data.InsertResult();
                store.CountResult(day.now.time().hour(), r.result == 1, c, d);
                verdictNs.push_back(t.nsecsElapsed());
                worstCpuNs = std::max(worstCpuNs, ThreadCpuNs() - cpuStart);
            }
        }
        day.now = day.now.addSecs(5);
        ++cycles;
    }
    QElapsedTimer drain;
    drain.start();
    ResultWriter::instance()->Drain();
    const double drainMs = double(drain.nsecsElapsed()) / 1e6;
    const qint64 bytes = QFileInfo(ResultDatabase::FileName()).size();
    state.counters["verdicts_per_cycle"] = Cameras * Positions;
    std::sort(verdictNs.begin(), verdictNs.end());
    auto quantileMs = [&](double q) {
        return verdictNs.empty() ? 0.0 : double(verdictNs[size_t(q * double(verdictNs.size() - 1))]) / 1e6;
    };
    state.counters["verdict_median_ms"] = quantileMs(0.5);
    state.counters["verdict_p999_ms"] = quantileMs(0.999);
    state.counters["verdict_worst_ms"] = quantileMs(1.0);
    // Wall-clock outliers above the worst CPU time are the thread waiting for a processor.
    state.counters["verdict_worst_cpu_ms"] = double(worstCpuNs) / 1e6;
    state.counters["rss_MB"] = ResidentMegabytes();
    state.counters["writer_backlog_drain_ms"] = drainMs;
    state.counters["rows_not_written"] = ResultWriter::instance()->PendingRows();
    state.counters["db_MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["db_MB_per_day"] = double(bytes) / (1024.0 * 1024.0) * CyclesPerDay / std::max(cycles, 1);
}

// The writer's own cost of one cycle on disk: 32 rows and one counter set, written and committed.
void BM_WriterCycle(benchmark::State &state)
{
    Day day;
    CameraCount = Cameras;
    DetectCount = Positions;
    ResStatisticsStore store;
    store.CheckNewDay();
    ResultWriter *writer = ResultWriter::instance();
    for (auto _ : state) {
        QList<ResultRow> rows;
        for (int d = 0; d < Positions; ++d)
            for (int c = 0; c < Cameras; ++c)
                rows.append(MakeResultRow(Verdict(day.now, c, d)));
        writer->AppendRows(rows);
        store.CountResult(day.now.time().hour(), true, 0, 0);
        writer->Drain();
        day.now = day.now.addSecs(5);
    }
}
}  // namespace

BENCHMARK(BM_ProductionDay)->Unit(benchmark::kMillisecond)->Iterations(CyclesPerDay);
BENCHMARK(BM_WriterCycle)->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FailImageMutex = new QMutex;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

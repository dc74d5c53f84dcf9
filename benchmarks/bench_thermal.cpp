// How long the temperature queries of one evaluation hold up the verdict: four temperature ROIs on the
// REST thermal camera stand-in on loopback, answering, and silent (it accepts and never answers). A
// silent camera should cost one query time-out and no more; beyond_timeout_ms is what it costs above that.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QRect>
#include <QVariant>

#include <chrono>
#include <thread>

#include "devices/cameras/camerafotric.h"
#include "devices/cameras/thermalregions.h"
#include "fakefotriccamera.h"

namespace {
using Clock = std::chrono::steady_clock;
const std::string Here = "127.0.41.7";
const QList<QPair<int, int>> Rois{{0, 0}, {1, 0}, {1, 1}, {1, 2}};

CameraInfo Record()
{
    CameraInfo info;
    info.interfaceId = CameraFotric::InterfaceId;
    info.SetKey(QByteArray::fromStdString(Here));
    return info;
}

ThermalRegions Regions()
{
    ThermalRegions regions;
    regions.valid = true;
    for (const auto &roi : Rois) {
        ThermalRegion r;
        r.position = roi.first;
        r.roi = roi.second;
        r.funcCode = 9;
        r.shapeKind = 1;
        r.minWH = 95;
        r.sensitivity = 1 << 16;
        r.points = {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(0, 1)};
        regions.regions.append(r);
    }
    return regions;
}

// The four queries of one evaluation, in milliseconds; `failed` counts those without a value.
double QueryAll(CameraFotric &camera, int *failed)
{
    const Clock::time_point start = Clock::now();
    for (const auto &roi : Rois) {
        QVariant result(0);
        camera.GetTemperature(QJsonObject{{"detect", roi.first}, {"funcNO", roi.second}}, result, 0);
        *failed += !result.isValid();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_TemperatureQueries(benchmark::State &state)
{
    const bool silent = state.range(0) != 0;
    const int timeoutMs = int(state.range(1));
    FakeFotricCamera fake(Here);
    if (!fake.Start()) {
        state.SkipWithError("the stand-in camera could not listen");
        return;
    }
    fake.SetSensor(4, 2);
    CameraFotric camera(Record());
    if (!camera.OpenCamera()) {
        state.SkipWithError("the stand-in camera did not open");
        return;
    }
    camera.SetQueryTimeoutMs(timeoutMs);
    camera.SetTemperatureRegions(QVariant::fromValue(Regions()), 0);
    double longest = 0, total = 0;
    int failed = 0, evaluations = 0;
    for (auto _ : state) {
        fake.SetSilent(silent);
        const double ms = QueryAll(camera, &failed);
        state.SetIterationTime(ms / 1000.0);
        longest = std::max(longest, ms);
        total += ms;
        ++evaluations;
        state.PauseTiming();
        fake.SetSilent(false);
        // The next evaluation starts with a camera that answers again.
        const Clock::time_point give = Clock::now() + std::chrono::seconds(15);
        // The end of the silence comes to the driver's thread as a queued call.
        while (camera.Silent() && Clock::now() < give) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        state.ResumeTiming();
    }
    state.counters["timeout_ms"] = timeoutMs;
    state.counters["mean_ms"] = evaluations ? total / evaluations : 0;
    state.counters["longest_ms"] = longest;
    state.counters["beyond_timeout_ms"] = silent ? longest - timeoutMs : 0;
    state.counters["failed_per_evaluation"] = evaluations ? double(failed) / evaluations : 0;
}
BENCHMARK(BM_TemperatureQueries)
    ->ArgNames({"silent", "timeout_ms"})
    ->Args({0, 3000})
    ->Args({1, 3000})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

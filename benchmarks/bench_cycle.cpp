// Answer time of the machine cycle: from the end of the cavity position's delay to the output frame that
// reaches the IO board (board simulator on a pseudo-terminal, the real IO thread), with 1 and with 8
// cameras of 1920 x 1080 grey frames and one defect ROI each, beside the detection alone (the same
// cameras evaluated without the cycle), with image registration off and on. Verdicts alternate NG and OK
// so every answer changes the outputs.
// Reports the median and the 99th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <string>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "cyclerig.h"
#include "mainwindow/mojuwizard.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/view/cammerwidget.h"
#include "vision/engine/parallelevaluation.h"

namespace {
using Clock = CycleRig::Clock;
constexpr int Cavity = CycleRig::Cavity;

// The cycle rig with its cameras' detection engines, for the evaluation alone.
struct Rig
{
    Rig(int cameras, bool registration) : cycle(cameras, registration), registered(registration)
    {
        for (int c = 0; c < cameras; ++c)
            engines.append(cycle.window()->plant()->Station(c)->engine.get());
    }

    // Every camera takes the mould with the part left (ng) or the clean one. For the cycle the position
    // is armed first, as the mould's close does, and the cycle takes the frames newer than that itself;
    // alone, each camera view takes its frame at once.
    void Show(bool ng, bool forCycle = false)
    {
        if (forCycle)
            cycle.Arm();
        cycle.Show(ng);
        if (!forCycle) {
            for (int c = 0; c < cycle.cameras(); ++c)
                cycle.window()->plant()->Station(c)->GrabFrame();
        }
    }

    CycleRig cycle;
    bool registered;
    QList<CammerAlgorithm *> engines;
};

std::unique_ptr<Rig> rig;

Rig &RigFor(const benchmark::State &state)
{
    const int cameras = int(state.range(0));
    const bool registration = state.range(1) != 0;
    if (!rig || rig->cycle.cameras() != cameras || rig->registered != registration) {
        rig.reset();
        rig = std::make_unique<Rig>(cameras, registration);
    }
    return *rig;
}

void Report(benchmark::State &state, std::vector<double> ms, const char *prefix = "")
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(prefix) + "median_ms"] = ms[ms.size() / 2];
    state.counters[std::string(prefix) + "p99_ms"] = ms[std::min(ms.size() - 1, size_t(0.99 * double(ms.size())))];
}

// The delay's last tick: evaluation of every camera, verdict, outputs published, the IO thread's frame.
void DelayEndToBoard(benchmark::State &state)
{
    Rig &r = RigFor(state);
    std::vector<double> samples, decided;
    bool ng = true;
    for (auto _ : state) {
        r.Show(ng, true);
        const Clock::time_point start = r.cycle.EndDelay();
        const Clock::time_point published = Clock::now();
        const Clock::time_point answered =
            r.cycle.OutputFrame(start, ng ? CycleRig::NgWord : CycleRig::OkWord, std::chrono::seconds(5));
        const double seconds = std::chrono::duration<double>(answered - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
        decided.push_back(std::chrono::duration<double, std::milli>(published - start).count());
        ng = !ng;
    }
    Report(state, samples);
    // The delay's last tick itself: evaluation, verdict and outputs published, before the IO thread's frame.
    Report(state, decided, "tick_");
}

// The same cameras evaluated alone: registration, positioning and the ROI checks, at once on the pool.
void DetectionAlone(benchmark::State &state)
{
    Rig &r = RigFor(state);
    std::vector<double> samples;
    bool ng = true;
    for (auto _ : state) {
        r.Show(ng);
        const Clock::time_point start = Clock::now();
        ParallelEvaluation::Run(r.engines, Cavity, Cavity);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
        ng = !ng;
    }
    Report(state, samples);
}

// Keeps the medians for the ratios printed at the end.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto median = run.counters.find("median_ms");
            if (run.run_type != Run::RT_Iteration || median == run.counters.end())
                continue;
            // Names without the minimum time, which the registered runs set apart.
            std::string name = run.benchmark_name();
            const size_t at = name.find("/min_time:");
            if (at != std::string::npos)
                name.erase(at, name.find('/', at + 1) - at);
            medians[name] = median->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Each pair on the same rig, so that the cycle and the detection alone see the same cameras; the slow
// registered evaluations get enough samples for a median.
#define CYCLE_PAIR(cameras, registration)                                                                      \
    BENCHMARK(DelayEndToBoard)                                                                                 \
        ->ArgNames({"cameras", "registration"})                                                                \
        ->Args({cameras, registration})                                                                        \
        ->MinTime(registration ? 4.0 : 0.5)                                                                    \
        ->UseManualTime()                                                                                      \
        ->Unit(benchmark::kMillisecond);                                                                       \
    BENCHMARK(DetectionAlone)                                                                                  \
        ->ArgNames({"cameras", "registration"})                                                                \
        ->Args({cameras, registration})                                                                        \
        ->MinTime(registration ? 4.0 : 0.5)                                                                    \
        ->UseManualTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)
CYCLE_PAIR(1, 0);
CYCLE_PAIR(8, 0);
CYCLE_PAIR(1, 1);
CYCLE_PAIR(8, 1);
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    rig.reset();
    std::printf("\nDelay end to output frame against the detection alone, medians of this run:\n");
    for (const char *registration : {"0", "1"}) {
        for (const char *cameras : {"1", "8"}) {
            const std::string args = std::string("cameras:") + cameras + "/registration:" + registration;
            const std::string board = "DelayEndToBoard/" + args + "/manual_time";
            const std::string alone = "DetectionAlone/" + args + "/manual_time";
            if (reporter.medians.count(board) && reporter.medians.count(alone) && reporter.medians[alone] > 0)
                std::printf("  registration %s, %s camera(s): %.2f ms against %.2f ms, ratio %.2f\n",
                            *registration == '1' ? "on" : "off", cameras, reporter.medians[board],
                            reporter.medians[alone], reporter.medians[board] / reporter.medians[alone]);
        }
    }
    return 0;
}

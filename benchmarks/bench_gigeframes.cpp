// Frame latency of the GigE Vision area-camera driver: from the simulated camera on 127.0.0.1 filling a
// 1920 x 1080 frame (just before it sends it) until the frame is counted in the driver's frame store,
// in grey mode for Mono8 and in colour mode (demosaicked, B, G, R, 0) for BayerRG8. Reports the median
// and the 99th percentile in microseconds. Then a lost and returning camera under a running event
// loop: the time to the loss line (target: 1.5 s) and to the reconnect, and the event loop's longest
// pause meanwhile (target: 100 ms). And the share of frames received whole at the device's maximum
// rate (1920 x 1080 Mono8, about 60 a second over a GigE link) over the frames the simulator sent.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/hikcamera.h"
#include "gigelossrun.h"
#include "gigeloopback.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"
#include "testworkdir.h"

namespace {

qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The driver's camera for the simulator found on 127.0.0.1, in grey or colour mode; null (and the
// benchmark skipped) when discovery finds none.
std::unique_ptr<CameraInterface> FindSimulatedCamera(benchmark::State &state, bool colour)
{
    std::unique_ptr<CameraInterface> camera = FindGigeCamera(colour);
    if (!camera)
        state.SkipWithError("the simulated camera is not found");
    return camera;
}

void BM_GigeFrameToStore(benchmark::State &state)
{
    const bool bayer = state.range(0) != 0;
    TestWorkDir work;
    work.writeFile(AppSettings::FileName(), "[cameras]\ngigeAddresses=127.0.0.1\n");
    AppSettings::Reload();
    SimulatedGigeCamera::Setup setup;
    setup.width = 1920;
    setup.height = 1080;
    setup.pixelFormat = bayer ? 0x01080009u : 0x01080001u;
    setup.framePeriodUs = 40000;
    setup.moving = true;
    SimulatedGigeCamera sim(setup);
    if (!sim.Start()) {
        state.SkipWithError("the simulated camera does not start");
        return;
    }
    std::unique_ptr<CameraInterface> camera = FindSimulatedCamera(state, bayer);
    if (!camera)
        return;
    if (!camera->OpenCamera() || !camera->StartGrabbing()) {
        state.SkipWithError("the simulated camera does not open");
        return;
    }
    int count = 0;
    camera->FramesSinceLastCheck(&count);
    std::vector<double> samples;
    for (auto _ : state) {
        const qint64 deadline = NowNs() + 2000000000LL;
        while (!camera->FramesSinceLastCheck(&count) && NowNs() < deadline)
            std::this_thread::yield();
        const double latency = double(NowNs() - sim.LastFillNs()) / 1e9;
        state.SetIterationTime(latency);
        samples.push_back(latency * 1e6);
    }
    camera->StopAndClose();
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_us"] = samples[samples.size() / 2];
        state.counters["p99_us"] = samples[std::min(samples.size() - 1, size_t(0.99 * double(samples.size())))];
    }
}

void BM_GigeLossAndReturn(benchmark::State &state)
{
    TestWorkDir work;
    work.writeFile(AppSettings::FileName(), "[cameras]\ngigeAddresses=127.0.0.1\n");
    AppSettings::Reload();
    qint64 worstLoss = 0, worstReconnect = 0, worstPause = 0, worstTick = 0;
    for (auto _ : state) {
        const GigeLossFigures figures = RunGigeLoss(2000, 30000);
        if (!figures.opened || figures.lossMs < 0 || figures.reconnectMs < 0) {
            state.SkipWithError("the simulated camera was not lost and found again");
            return;
        }
        state.SetIterationTime(double(figures.lossMs) / 1000.0);
        worstLoss = qMax(worstLoss, figures.lossMs);
        worstReconnect = qMax(worstReconnect, figures.reconnectMs);
        worstPause = qMax(worstPause, figures.longestPauseMs);
        worstTick = qMax(worstTick, figures.longestTickMs);
    }
    state.counters["loss_ms_max"] = double(worstLoss);
    state.counters["reconnect_ms_max"] = double(worstReconnect);
    state.counters["longest_pause_ms"] = double(worstPause);
    state.counters["longest_watchdog_ms"] = double(worstTick);
}

void BM_GigeFramesAtMaximumRate(benchmark::State &state)
{
    TestWorkDir work;
    work.writeFile(AppSettings::FileName(), "[cameras]\ngigeAddresses=127.0.0.1\n");
    AppSettings::Reload();
    SimulatedGigeCamera::Setup setup;
    setup.width = 1920;
    setup.height = 1080;
    setup.moving = true;
    SimulatedGigeCamera sim(setup);
    if (!sim.Start()) {
        state.SkipWithError("the simulated camera does not start");
        return;
    }
    std::unique_ptr<CameraInterface> camera = FindSimulatedCamera(state, false);
    if (!camera)
        return;
    if (!camera->OpenCamera()) {
        state.SkipWithError("the simulated camera does not open");
        return;
    }
    camera->SetFrameRate(0);  // the device's maximum, as the driver asks at every start
    if (!camera->StartGrabbing()) {
        state.SkipWithError("the simulated camera does not grab");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    quint64 sent = 0, whole = 0;
    for (auto _ : state) {
        int count = 0;
        camera->FramesSinceLastCheck(&count);
        const quint64 filledBefore = sim.FramesFilled();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const quint64 filled = sim.FramesFilled() - filledBefore;
        camera->FramesSinceLastCheck(&count);
        sent += filled;
        whole += quint64(qMax(0, count));
    }
    camera->StopAndClose();
    const double seconds = 2.0 * double(qMax<benchmark::IterationCount>(1, state.iterations()));
    state.counters["sent_per_s"] = double(sent) / seconds;
    state.counters["whole_per_s"] = double(whole) / seconds;
    state.counters["whole_of_sent"] = sent ? double(whole) / double(sent) : 0.0;
}

}  // namespace

BENCHMARK(BM_GigeFramesAtMaximumRate)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GigeLossAndReturn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GigeFrameToStore)->ArgName("bayer")->Arg(0)->Arg(1)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FillTextTable();
    LanguageIndex = 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The simulator answers on 127.0.0.1's discovery port: no test program may run its own meanwhile.
    SimulatorLock simulatorLock;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Speed of one position's evaluation (Register + Locate + Detect) on 1920 x 1080 grey frames with ten
// ROIs of mixed function codes: one camera, eight cameras one after another, and eight cameras with their
// image work at once (each way of sharing the cores with OpenCV's threads) and their commits in camera
// order; beside them the plain OpenCV registration of one frame and of eight at once, the machine's limit.
// Same-run A/Bs of what saves work per frame (freed memory kept for the next frame, the template's match
// index drawn once per training). Prints the ratios of eight cameras to one, for the fastest arrangement
// T8 / plain OpenCV's eight, W (work added by running at once) and E8 (share of the cores put to use) with
// the load average, and the resident memory per camera. CPU times are the whole process's: their ratio to
// the real time is how many cores the work kept busy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cammerfixture.h"
#include "syntheticimages.h"
#include "vision/record/funccodes.h"
#include "vision/engine/parallelevaluation.h"

namespace {
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Cameras = 8;

// Resident memory of the process in MB, from /proc: "VmRSS:" now, "VmHWM:" its peak.
double ResidentMb(const char *field = "VmRSS:")
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Load
{
    double one = 0, five = 0, fifteen = 0;
};

Load LoadNow()
{
    double l[3] = {0, 0, 0};
    if (getloadavg(l, 3) != 3)
        return Load();
    return Load{l[0], l[1], l[2]};
}

double residentAtStart = 0, residentBuilt = 0;
// Around the runs of eight cameras at once with registration: before the first, after the last.
double residentEightBefore = 0, residentEightAfter = 0;
// The memory setting the runs leave: glibc's as the process started until a run keeps freed memory.
bool memoryKept = false;

void KeepMemory(bool keep)
{
    if (keep == memoryKept)
        return;
    ParallelEvaluation::KeepWorkingMemory(keep);
    memoryKept = keep;
}

// Minor page faults per iteration of a run, the kernel handing out fresh memory.
class FaultCount
{
public:
    FaultCount() : start_(MinorFaults()) {}
    void Report(benchmark::State &state) const
    {
        state.counters["minor_faults"] =
            benchmark::Counter(double(MinorFaults() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    long start_;
};

// Every camera looks at a textured mould with a part; the frame is shifted a little and carries defects.
struct Bench
{
    Bench()
    {
        const cv::Rect part(760, 420, 400, 260);
        cv::Mat scene = SyntheticImages::Relit(SyntheticImages::Texture(cv::Size(Width, Height), 11), 0.5, 60);
        SyntheticImages::PartScene(cv::Size(Width, Height), part, 0)(part).copyTo(scene(part));
        cv::Mat frame = SyntheticImages::Shifted(scene, 4, -3, 0);
        cv::rectangle(frame, cv::Rect(300, 300, 25, 25), cv::Scalar(0), cv::FILLED);
        cv::rectangle(frame, cv::Rect(1400, 300, 30, 20), cv::Scalar(255), cv::FILLED);
        for (int c = 0; c < Cameras; ++c) {
            auto f = std::make_unique<CammerFixture>(Width, Height, false, 2, 3, c);
            f->param.slot[Slot::AngleCorrectionByRegistration] = 1;
            f->param.slot[Slot::MotionCorrection] = 0;
            f->param.slot[Slot::LocatorMaxOffset] = 60;
            f->param.slot[Slot::PositionEnabled0 + 1] = 0;
            f->AddRect(0, QRect(part.x, part.y, part.width, part.height), FuncCode::Positioning, 10, 10, 10);
            f->AddRect(0, QRect(250, 250, 200, 150), FuncCode::Defect, 3, 25, 100);
            f->AddRect(0, QRect(500, 250, 200, 150), FuncCode::Defect, 3, 25, 100);
            f->AddRect(0, QRect(250, 450, 200, 150), FuncCode::Spot, 0x3200, 10, 5000);
            f->AddRect(0, QRect(500, 450, 200, 150), FuncCode::BlackArea, 0, 30, 500);
            f->AddRect(0, QRect(1300, 250, 200, 150), FuncCode::WhiteArea, 0, 230, 500);
            f->AddRect(0, QRect(1300, 450, 200, 150), FuncCode::Similarity, 0, 80, 0);
            f->AddRect(0, QRect(1550, 250, 200, 150), FuncCode::WhiteCount, 3, 230, 10);
            f->AddRect(0, QRect(1550, 450, 200, 150), FuncCode::Temperature, 90, 0x10050, 0x140078);
            f->AddRect(0, QRect(250, 700, 300, 200), FuncCode::DefectVariant, 3, 230, 100);
            f->AddRect(0, QRect(1300, 700, 300, 200), FuncCode::Defect, 3, 25, 100);
            f->SetTemplate(0, 0, scene);
            f->BuildEngine();
            f->temperature = [](int, int) { return 100; };
            f->SetFrame(frame);
            engines.append(f->engine.get());
            fixtures.push_back(std::move(f));
        }
        residentBuilt = ResidentMb();
        const RegisterModel &model = engines[0]->Registration(0);
        floorScale = model.Scale();
        floorMask = model.Mask();
        floorFrame = frame;
        cv::Mat small;
        cv::resize(scene, small, cv::Size(), floorScale, floorScale, cv::INTER_LINEAR_EXACT);
        cv::SIFT::create(0, 3, 0.04, 10, 1.6)->detectAndCompute(small, floorMask, floorTemplateKeys, floorTemplate);
    }
    std::vector<std::unique_ptr<CammerFixture>> fixtures;
    QList<CammerAlgorithm *> engines;
    // The plain OpenCV registration's inputs: the work scale and mask, the frame, the template's descriptors.
    float floorScale = 1.0f;
    cv::Mat floorMask, floorFrame, floorTemplate;
    std::vector<cv::KeyPoint> floorTemplateKeys;
};

// Trained with registration and positioning on; a benchmark run switches them in the system record,
// which every engine reads (the last fixture's record is the process's).
Bench &BenchFor(bool corrections)
{
    static Bench *bench = new Bench();
    SysParamLive->slot[Slot::AngleCorrectionByRegistration] = corrections ? 1 : 0;
    SysParamLive->slot[Slot::MotionCorrection] = corrections ? 0 : -1;
    return *bench;
}

void OneCamera(benchmark::State &state)
{
    KeepMemory(true);
    Bench &b = BenchFor(state.range(0) != 0);
    CammerAlgorithm *engine = b.engines[0];
    for (auto _ : state) {
        engine->Register(0);
        engine->Locate(0);
        engine->Detect(0);
    }
}

// One camera with every OpenCV loop serial (registration still builds the frame's index on its own
// thread): its process CPU time is the work of one camera, which eight cameras at once must do eight
// times on the cores there are. memory:0 glibc's memory thresholds (as the process started when it runs
// first), memory:1 freed memory kept for the next frame, as the program does: an A/B in the same run.
void OneCameraOpenCvSerial(benchmark::State &state)
{
    KeepMemory(state.range(0) != 0);
    Bench &b = BenchFor(true);
    CammerAlgorithm *engine = b.engines[0];
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    engine->Register(0);
    const FaultCount faults;
    for (auto _ : state) {
        engine->Register(0);
        engine->Locate(0);
        engine->Detect(0);
    }
    faults.Report(state);
    cv::setNumThreads(threads);
}

// Registration alone, OpenCV loops serial, memory kept; per_frame:1 also draws the template's match
// index again for every frame, as registration did before the random state was fixed (on a thread of its
// own while the frame's features are found): the work that drawing it once per training saves.
void RegisterTemplateIndex(benchmark::State &state)
{
    KeepMemory(true);
    Bench &b = BenchFor(true);
    CammerAlgorithm *engine = b.engines[0];
    const cv::Mat descriptors = engine->Registration(0).Features()[1].descriptors.getMat(cv::ACCESS_READ);
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    engine->Register(0);
    for (auto _ : state) {
        std::future<void> index;
        if (state.range(0) != 0)
            index = std::async(std::launch::async, [&] {
                cv::flann::Index built(descriptors, cv::flann::KDTreeIndexParams());
                benchmark::DoNotOptimize(&built);
            });
        engine->Register(0);
        if (index.valid())
            index.get();
    }
    cv::setNumThreads(threads);
}

// The three steps of one camera apart, to see where the time goes.
void Step(benchmark::State &state)
{
    KeepMemory(true);
    Bench &b = BenchFor(true);
    CammerAlgorithm *engine = b.engines[0];
    engine->Register(0);
    engine->Locate(0);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: engine->Register(0); break;
        case 1: engine->Locate(0); break;
        default: engine->Detect(0); break;
        }
    }
}

void EightCamerasInTurn(benchmark::State &state)
{
    KeepMemory(true);
    Bench &b = BenchFor(state.range(0) != 0);
    for (auto _ : state) {
        for (CammerAlgorithm *engine : b.engines) {
            engine->Register(0);
            engine->Locate(0);
            engine->Detect(0);
        }
    }
}

// sharing: 0 nested OpenCV loops, 1 a thread per camera, 2 one OpenCV loop over the cameras, 3 by the
// cores (what the cycle uses).
void EightCamerasAtOnce(benchmark::State &state)
{
    KeepMemory(true);
    Bench &b = BenchFor(state.range(0) != 0);
    if (state.range(0) != 0 && residentEightBefore == 0)
        residentEightBefore = ResidentMb();
    const ParallelEvaluation::Sharing before = ParallelEvaluation::CurrentSharing();
    ParallelEvaluation::SetSharing(static_cast<ParallelEvaluation::Sharing>(state.range(1)));
    ParallelEvaluation::Run(b.engines, 0, 0);
    const FaultCount faults;
    for (auto _ : state)
        ParallelEvaluation::Run(b.engines, 0, 0);
    faults.Report(state);
    ParallelEvaluation::SetSharing(before);
    if (state.range(0) != 0)
        residentEightAfter = ResidentMb();
}

// SIFT on the work image under the mask, one-way best-of-two-nearest matching, RANSAC and the warp:
// registration with nothing but OpenCV's own calls.
void PlainRegistration(const Bench &b, cv::Mat &aligned)
{
    cv::Mat work;
    cv::resize(b.floorFrame, work, cv::Size(), b.floorScale, b.floorScale, cv::INTER_LINEAR_EXACT);
    std::vector<cv::KeyPoint> keys;
    cv::Mat descriptors;
    cv::SIFT::create(0, 3, 0.04, 10, 1.6)->detectAndCompute(work, b.floorMask, keys, descriptors);
    cv::FlannBasedMatcher matcher;
    std::vector<std::vector<cv::DMatch>> pairs;
    matcher.knnMatch(descriptors, b.floorTemplate, pairs, 2);
    std::vector<cv::Point2f> from, to;
    for (const auto &p : pairs)
        if (p.size() == 2 && p[0].distance < 0.6f * p[1].distance) {
            from.push_back(keys[p[0].queryIdx].pt / b.floorScale);
            to.push_back(b.floorTemplateKeys[p[0].trainIdx].pt / b.floorScale);
        }
    cv::Mat h = from.size() >= 4 ? cv::findHomography(from, to, cv::RANSAC, 3.0) : cv::Mat();
    if (h.empty())
        h = cv::Mat::eye(3, 3, CV_64F);
    cv::warpPerspective(b.floorFrame, aligned, h, b.floorFrame.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
}

// Plain OpenCV's registration of n frames at once on the pool, every OpenCV loop in its frame's thread
// (QFuture::waitForFinished is not used: it would run a frame that has not started in the waiting thread).
void PlainAtOnce(const Bench &b, std::vector<cv::Mat> &aligned)
{
    const int n = static_cast<int>(aligned.size());
    cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range &) {
        QSemaphore finished;
        for (int k = 1; k < n; ++k)
            ParallelEvaluation::Pool()->start(QRunnable::create([&, k] {
                PlainRegistration(b, aligned[k]);
                finished.release();
            }));
        PlainRegistration(b, aligned[0]);
        finished.acquire(n - 1);
    });
}

std::vector<cv::Mat> FrameBuffers(const Bench &b, int n)
{
    std::vector<cv::Mat> buffers;
    for (int k = 0; k < n; ++k)
        buffers.emplace_back(b.floorFrame.size(), CV_8UC1);
    return buffers;
}

// One frame with OpenCV's threads, or eight at once with every OpenCV loop in its own thread; memory:0
// with glibc's memory thresholds (as the process started: these run first), memory:1 with freed memory kept.
void PlainFloor(benchmark::State &state)
{
    KeepMemory(state.range(1) != 0);
    const Bench &b = BenchFor(true);
    const int n = static_cast<int>(state.range(0));
    std::vector<cv::Mat> aligned = FrameBuffers(b, n);
    for (auto _ : state) {
        if (n == 1)
            PlainRegistration(b, aligned[0]);
        else
            PlainAtOnce(b, aligned);
    }
}

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One camera with every OpenCV loop in its own thread: a loop of one pass is OpenCV's running loop, so the
// camera's loops inside go through serially, as they do for each camera of eight at once.
void OneCameraSerialLoops(CammerAlgorithm *engine)
{
    cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range &) {
        engine->Register(0);
        engine->Locate(0);
        engine->Detect(0);
    });
}

// Threads that keep `count` cores busy with arithmetic alone (no memory traffic) while they live; their CPU
// time is counted apart, so that the work beside them can be told from theirs.
class BusyCores
{
public:
    explicit BusyCores(int count)
    {
        for (int k = 0; k < count; ++k)
            threads_.emplace_back([this] {
                timespec a{}, b{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
                volatile double x = 1.0;
                while (!stop_.load(std::memory_order_relaxed))
                    for (int i = 0; i < 1000; ++i)
                        x = x * 1.0000001 + 1e-9;
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
                const double ms = (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
                std::lock_guard<std::mutex> lock(mutex_);
                cpuMs_ += ms;
            });
    }
    // Stops the threads; their CPU time in all.
    double Stop()
    {
        stop_ = true;
        for (std::thread &t : threads_)
            t.join();
        threads_.clear();
        return cpuMs_;
    }
    ~BusyCores() { Stop(); }

private:
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    double cpuMs_ = 0;
};

// Eight cameras at once (by sharing), one camera with OpenCV's loops serial (C1) and plain OpenCV's eight
// frames at once, all three in every iteration in a rotating order, so that the load of the rest of the
// machine and the processor's clock fall on all alike; real time and process CPU of each part. T8 / plain,
// W and E8 from the same iterations; memory kept for all.
void EightAgainstPlain(benchmark::State &state)
{
    KeepMemory(true);
    Bench &b = BenchFor(true);
    const ParallelEvaluation::Sharing before = ParallelEvaluation::CurrentSharing();
    ParallelEvaluation::SetSharing(static_cast<ParallelEvaluation::Sharing>(state.range(0)));
    std::vector<cv::Mat> aligned = FrameBuffers(b, Cameras);
    using Clock = std::chrono::steady_clock;
    // OneBesideBusy: C1 while as many other cores as eight cameras keep busy compute and touch no memory,
    // what the processor's own clock and shared parts take from a core when the others work.
    enum Part { EightAtOnce, One, Plain, OneBesideBusy, Parts };
    double real[Parts] = {}, cpu[Parts] = {};
    const int busy = std::min(Cameras, cv::getNumberOfCPUs()) - 1;
    int first = 0;
    for (auto _ : state) {
        for (int k = 0; k < Parts; ++k) {
            const int part = (first + k) % Parts;
            const Clock::time_point start = Clock::now();
            const double cpuStart = ProcessCpuMs();
            double others = 0;
            switch (part) {
            case EightAtOnce: ParallelEvaluation::Run(b.engines, 0, 0); break;
            case One: OneCameraSerialLoops(b.engines[0]); break;
            case Plain: PlainAtOnce(b, aligned); break;
            default: {
                BusyCores cores(busy);
                OneCameraSerialLoops(b.engines[0]);
                others = cores.Stop();
                break;
            }
            }
            cpu[part] += ProcessCpuMs() - cpuStart - others;
            real[part] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        first = (first + 1) % Parts;
    }
    ParallelEvaluation::SetSharing(before);
    const double n = double(state.iterations());
    state.counters["T8_ms"] = real[EightAtOnce] / n;
    state.counters["plain8_ms"] = real[Plain] / n;
    state.counters["ratio"] = real[Plain] > 0 ? real[EightAtOnce] / real[Plain] : 0;
    state.counters["cpu8_ms"] = cpu[EightAtOnce] / n;
    state.counters["cpu_plain8_ms"] = cpu[Plain] / n;
    state.counters["C1_ms"] = cpu[One] / n;
    state.counters["W"] = cpu[One] > 0 ? cpu[EightAtOnce] / (Cameras * cpu[One]) : 0;
    state.counters["busy_C1"] = cpu[One] > 0 ? cpu[OneBesideBusy] / cpu[One] : 0;
}

// Plain OpenCV and one camera with glibc's memory thresholds run first, before any run keeps memory.
BENCHMARK(PlainFloor)
    ->ArgNames({"frames", "memory"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(OneCameraOpenCvSerial)
    ->ArgName("memory")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(RegisterTemplateIndex)
    ->ArgName("per_frame")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(OneCamera)
    ->ArgName("corrections")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(Step)
    ->ArgName("step")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(EightCamerasInTurn)
    ->ArgName("corrections")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(EightCamerasAtOnce)
    ->ArgNames({"corrections", "sharing"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 3})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 3})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(EightAgainstPlain)
    ->ArgName("sharing")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(PlainFloor)
    ->ArgNames({"frames", "memory"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Keeps the real time of every run for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.benchmark_name();
            const std::string process = "/process_time";
            const size_t at = name.find(process);
            if (at != std::string::npos)
                name.erase(at, process.size());
            times[name] = run.GetAdjustedRealTime();
            cpu[name] = run.GetAdjustedCPUTime();
            for (const auto &counter : run.counters)
                counters[name][counter.first] = counter.second.value;
            const auto faults = run.counters.find("minor_faults");
            if (faults != run.counters.end())
                minorFaults[name] = faults->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpu;
    std::map<std::string, double> minorFaults;
    std::map<std::string, std::map<std::string, double>> counters;
};

// Resident memory of eight cameras with registration as the program runs them: freed memory kept, the
// program's own arrangement, nothing else in the process. Measured in a child process of its own, started
// before any run has made threads, so that the other runs' threads and buffers do not count.
struct ProgramMemory
{
    double start = 0, built = 0, cycled = 0;
    int cycles = 0;
};

ProgramMemory MeasureProgramMemory()
{
    int fds[2];
    if (pipe(fds) != 0)
        return ProgramMemory();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return ProgramMemory();
    }
    if (child == 0) {
        close(fds[0]);
        ProgramMemory m;
        m.start = ResidentMb();
        KeepMemory(true);
        Bench &b = BenchFor(true);
        m.built = ResidentMb();
        m.cycles = 30;
        for (int i = 0; i < m.cycles; ++i)
            ParallelEvaluation::Run(b.engines, 0, 0);
        m.cycled = ResidentMb();
        const ssize_t written = write(fds[1], &m, sizeof m);
        _exit(written == ssize_t(sizeof m) ? 0 : 1);
    }
    close(fds[1]);
    ProgramMemory m;
    if (read(fds[0], &m, sizeof m) != ssize_t(sizeof m))
        m = ProgramMemory();
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return m;
}

const char *Verdict(bool met)
{
    return met ? "met" : "NOT met";
}
}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const ProgramMemory programMemory = MeasureProgramMemory();
    residentAtStart = ResidentMb();
    const Load loadBefore = LoadNow();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Load loadAfter = LoadNow();
    const int cores = cv::getNumberOfCPUs();
    auto has = [&](const std::string &name) { return reporter.times.count(name) != 0; };
    std::printf("\n%d cores, OpenCV with %d threads; ratios to one camera, real time, this run\n", cores,
                cv::getNumThreads());
    const char *sharings[] = {"nested OpenCV loops", "a thread per camera", "one OpenCV loop", "by the cores"};
    for (const char *arg : {"corrections:1", "corrections:0"}) {
        const std::string one = std::string("OneCamera/") + arg + "/real_time";
        const std::string turn = std::string("EightCamerasInTurn/") + arg + "/real_time";
        if (!has(one))
            continue;
        std::printf("%s: one camera %.1f ms", arg, reporter.times[one]);
        if (has(turn))
            std::printf(", 8 in turn %.1f ms (%.2f)", reporter.times[turn], reporter.times[turn] / reporter.times[one]);
        std::printf("\n");
        for (int s = 0; s < 4; ++s) {
            const std::string once = std::string("EightCamerasAtOnce/") + arg + "/sharing:" + std::to_string(s) +
                                     "/real_time";
            if (has(once))
                std::printf("  8 at once, %-22s %8.1f ms  ratio %.2f  (process CPU %.0f ms, %.0f minor faults)\n",
                            sharings[s], reporter.times[once], reporter.times[once] / reporter.times[one],
                            reporter.cpu[once], reporter.minorFaults[once]);
        }
    }

    const std::string serialA = "OneCameraOpenCvSerial/memory:0/real_time";
    const std::string serial = "OneCameraOpenCvSerial/memory:1/real_time";
    if (has(serialA) && has(serial))
        std::printf("A/B one camera, OpenCV loops serial: glibc's memory thresholds %.1f ms CPU, %.0f minor faults "
                    "a frame; freed memory kept %.1f ms CPU, %.0f minor faults a frame\n",
                    reporter.cpu[serialA], reporter.minorFaults[serialA], reporter.cpu[serial],
                    reporter.minorFaults[serial]);
    const std::string indexA = "RegisterTemplateIndex/per_frame:1/real_time";
    const std::string indexB = "RegisterTemplateIndex/per_frame:0/real_time";
    if (has(indexA) && has(indexB))
        std::printf("A/B registration, OpenCV loops serial: template index drawn every frame %.1f ms CPU, once per "
                    "training %.1f ms CPU\n",
                    reporter.cpu[indexA], reporter.cpu[indexB]);

    const std::string floorOne = "PlainFloor/frames:1/memory:0/real_time";
    const std::string floorEight = "PlainFloor/frames:8/memory:0/real_time";
    const std::string floorEightKept = "PlainFloor/frames:8/memory:1/real_time";
    if (has(floorOne) && has(floorEight))
        std::printf("plain OpenCV registration, glibc's memory thresholds: one frame %.1f ms, 8 at once %.1f ms "
                    "(process CPU %.0f ms)\n",
                    reporter.times[floorOne], reporter.times[floorEight], reporter.cpu[floorEight]);
    if (has(floorEightKept))
        std::printf("plain OpenCV registration, freed memory kept: 8 at once %.1f ms (process CPU %.0f ms)\n",
                    reporter.times[floorEightKept], reporter.cpu[floorEightKept]);

    // The fastest way of sharing the cores for eight cameras with registration and positioning.
    int fastest = -1;
    for (int s = 0; s < 4; ++s) {
        const std::string once = "EightCamerasAtOnce/corrections:1/sharing:" + std::to_string(s) + "/real_time";
        if (has(once) && (fastest < 0 || reporter.times[once] <
                                             reporter.times["EightCamerasAtOnce/corrections:1/sharing:" +
                                                            std::to_string(fastest) + "/real_time"]))
            fastest = s;
    }
    if (fastest >= 0 && has(serial)) {
        const std::string once = "EightCamerasAtOnce/corrections:1/sharing:" + std::to_string(fastest) + "/real_time";
        const double t8 = reporter.times[once], c1 = reporter.cpu[serial];
        std::printf("\neight cameras at once, fastest arrangement %s: T8 %.1f ms, process CPU %.0f ms; C1 (one "
                    "camera, OpenCV loops serial, process CPU) %.1f ms\n",
                    sharings[fastest], t8, reporter.cpu[once], c1);
        if (has(floorEight)) {
            const double r = t8 / reporter.times[floorEight];
            std::printf("  T8 / plain OpenCV's eight frames       %.2f   (target <= 0.90: %s)", r, Verdict(r <= 0.9));
            if (has(floorEightKept))
                std::printf("; against plain OpenCV with freed memory kept %.2f", t8 / reporter.times[floorEightKept]);
            std::printf("\n");
        }
        const double w = reporter.cpu[once] / (8.0 * c1);
        std::printf("  W = CPU of eight at once / (8 x C1)    %.2f   (target <= 1.00: %s)\n", w, Verdict(w <= 1.0));
        std::printf("  E8 = 8 x C1 / (cores x T8)             %.2f   on %d cores, load average %.1f / %.1f / %.1f "
                    "(1 / 5 / 15 min) after the run, %.1f / %.1f / %.1f before\n",
                    8.0 * c1 / (cores * t8), cores, loadAfter.one, loadAfter.five, loadAfter.fifteen, loadBefore.one,
                    loadBefore.five, loadBefore.fifteen);
    }
    // The same figures from runs that take turns within every iteration, so the machine's other load counts alike.
    int steadiest = -1;
    double best = 0;
    for (int s = 0; s < 4; ++s) {
        const std::string name = "EightAgainstPlain/sharing:" + std::to_string(s) + "/real_time";
        if (!reporter.counters.count(name))
            continue;
        std::map<std::string, double> &c = reporter.counters[name];
        std::printf("%s  taking turns, %-22s T8 %.1f ms, plain %.1f ms, ratio %.2f; CPU of eight %.0f ms (plain's "
                    "%.0f ms), C1 %.1f ms, W %.2f\n",
                    steadiest < 0 ? "\n" : "", sharings[s], c["T8_ms"], c["plain8_ms"], c["ratio"], c["cpu8_ms"],
                    c["cpu_plain8_ms"], c["C1_ms"], c["W"]);
        if (steadiest < 0 || c["T8_ms"] < best) {
            steadiest = s;
            best = c["T8_ms"];
        }
    }
    if (steadiest >= 0) {
        std::map<std::string, double> &c =
            reporter.counters["EightAgainstPlain/sharing:" + std::to_string(steadiest) + "/real_time"];
        std::printf("  taking turns, fastest arrangement %s:\n", sharings[steadiest]);
        std::printf("    T8 / plain OpenCV's eight frames     %.2f   (target <= 0.90: %s)\n", c["ratio"],
                    Verdict(c["ratio"] <= 0.9));
        std::printf("    W = CPU of eight at once / (8 x C1)  %.2f   (target <= 1.00: %s); C1 beside %d busy cores / C1 "
                    "%.2f\n",
                    c["W"], Verdict(c["W"] <= 1.0), std::min(Cameras, cores) - 1, c["busy_C1"]);
        std::printf("    E8 = 8 x C1 / (cores x T8)           %.2f   on %d cores, load average %.1f / %.1f / %.1f "
                    "after the run\n",
                    c["T8_ms"] > 0 ? 8.0 * c["C1_ms"] / (cores * c["T8_ms"]) : 0.0, cores, loadAfter.one,
                    loadAfter.five, loadAfter.fifteen);
    }
    if (residentBuilt > 0) {
        const double after = ResidentMb();
        std::printf("\nresident memory, registration on: %.0f MB at start, %.0f MB with %d cameras built (%.0f MB "
                    "a camera), %.0f MB after the runs (%.0f MB a camera), peak %.0f MB\n",
                    residentAtStart, residentBuilt, Cameras, (residentBuilt - residentAtStart) / Cameras, after,
                    (after - residentAtStart) / Cameras, ResidentMb("VmHWM:"));
        if (residentEightAfter > 0)
            std::printf("  eight cameras at once with registration: %.0f MB before the first run, %.0f MB after the "
                        "last (%.0f MB a camera in all, from the start)\n",
                        residentEightBefore, residentEightAfter, (residentEightAfter - residentAtStart) / Cameras);
    }
    if (programMemory.cycles > 0)
        std::printf("resident memory of %d cameras with registration as the program runs them, alone in a process: "
                    "%.0f MB at start, %.0f MB built, %.0f MB after %d cycles (%.0f MB a camera; target: under "
                    "2048 MB: %s)\n",
                    Cameras, programMemory.start, programMemory.built, programMemory.cycled, programMemory.cycles,
                    (programMemory.cycled - programMemory.start) / Cameras, Verdict(programMemory.cycled < 2048));
    return 0;
}

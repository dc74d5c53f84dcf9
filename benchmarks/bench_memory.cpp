// Memory of the running plant: the main window on 1, 2 and 8 stand-in cameras of 1920 x 1080 grey
// frames (registration on, one defect ROI each, NG and OK pictures kept and handed to the image saver,
// the help manual in its folder) runs machine cycles as the program does, verdicts alternating NG and OK.
// Prints the resident memory after 100 cycles and after the last, and malloc's figures at both: the bytes
// in use and the freed bytes it keeps (at the end also those of them at the top of the program's heap),
// and the same two of the pool of large image buffers, which are not malloc's.
// Each camera count runs in a process of its own, so no run inherits another's heap.
//   bench_memory [--cycles=N] [--arenas=N] [--cameras=N] [benchmark options]
// --cycles (default 1000) cycles per camera count; --arenas bounds malloc's arenas for an A/B (default
// 0: glibc's own, as the program runs); --cameras runs one count in this process (the others are started
// by it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>

#include "core/params/sysparam.h"
#include "cyclerig.h"
#include "vision/engine/parallelevaluation.h"
#include "vision/engine/workingmemorypool.h"

namespace {
using Clock = CycleRig::Clock;
constexpr int EarlyCycles = 100;
constexpr int HelpPages = 9;  // a manual of full-screen pages, as panels carry

int cycles = 1000;
int arenas = 0;

double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Help pages with some drawing on them, in both language folders.
void WriteHelpPages()
{
    for (const char *folder : {"help", "help-en"}) {
        QDir().mkpath(QString::fromLatin1(folder));
        for (int n = 0; n < HelpPages; ++n) {
            QImage page(1920, 1080, QImage::Format_RGB32);
            page.fill(QColor(240, 240, 240));
            QPainter painter(&page);
            for (int y = 100; y < 1000; y += 40)
                painter.fillRect(100 + (y * 7 + n * 13) % 300, y, 1200 - (y % 500), 20, QColor(40, 40, 40));
            painter.end();
            page.save(QStringLiteral("%1/page%2.png").arg(QString::fromLatin1(folder)).arg(n, 2, 10, QChar('0')));
        }
    }
}

// The cycle rig with pictures kept and the help manual in its folder.
struct Rig
{
    explicit Rig(int count)
        : cycle(count, true, [](SysParam &r) {
              r.slot[Slot::NgPicturesKept] = 20;
              r.slot[Slot::OkPicturesKept] = 20;
              WriteHelpPages();
          })
    {
    }

    // One machine cycle: the position armed, the frames, the cavity delay's end, the answer on the board
    // (false after 10 s without it).
    bool Cycle(bool ng)
    {
        cycle.Arm();
        cycle.Show(ng);
        const Clock::time_point start = cycle.EndDelay();
        const std::chrono::seconds bound(10);
        return cycle.OutputFrame(start, ng ? CycleRig::NgWord : CycleRig::OkWord, bound) < start + bound;
    }

    CycleRig cycle;
};

void PlantMemory(benchmark::State &state)
{
    const double atStart = ResidentMb();
    auto rig = std::make_unique<Rig>(int(state.range(0)));
    const double built = ResidentMb();
    double early = 0;
    struct mallinfo2 earlyHeap {};
    double earlyPoolInUse = 0, earlyPoolKept = 0;
    int done = 0;
    int unanswered = 0;
    bool ng = true;
    for (auto _ : state) {
        if (!rig->Cycle(ng))
            ++unanswered;
        ng = !ng;
        if (++done == EarlyCycles) {
            early = ResidentMb();
            earlyHeap = mallinfo2();
            earlyPoolInUse = double(WorkingMemoryPool::Instance().BytesInUse());
            earlyPoolKept = double(WorkingMemoryPool::Instance().BytesKept());
        }
        if (done % EarlyCycles == 0)
            std::fprintf(stderr, "cameras %d, cycle %d: resident %.0f MB\n", rig->cycle.cameras(), done, ResidentMb());
    }
    // The saver's last pictures of the run are written before the figures are taken.
    const Clock::time_point settle = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < settle)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double last = ResidentMb();
    const struct mallinfo2 m = mallinfo2();
    const double mb = 1024.0 * 1024.0;
    state.counters["cycles"] = done;
    state.counters["unanswered"] = unanswered;
    state.counters["rss_start_mb"] = atStart;
    state.counters["rss_built_mb"] = built;
    state.counters["rss_100_mb"] = early;
    state.counters["rss_end_mb"] = last;
    state.counters["growth_pct"] = early > 0 ? 100.0 * (last - early) / early : 0;
    state.counters["malloc_in_use_100_mb"] = double(earlyHeap.uordblks + earlyHeap.hblkhd) / mb;
    state.counters["malloc_kept_100_mb"] = double(earlyHeap.fordblks) / mb;
    state.counters["malloc_in_use_mb"] = double(m.uordblks + m.hblkhd) / mb;
    state.counters["malloc_kept_mb"] = double(m.fordblks) / mb;
    state.counters["malloc_heap_mb"] = double(m.arena) / mb;
    state.counters["malloc_top_mb"] = double(m.keepcost) / mb;  // of the kept bytes, those at the heap's top
    state.counters["pool_in_use_100_mb"] = earlyPoolInUse / mb;
    state.counters["pool_kept_100_mb"] = earlyPoolKept / mb;
    state.counters["pool_in_use_mb"] = double(WorkingMemoryPool::Instance().BytesInUse()) / mb;
    state.counters["pool_kept_mb"] = double(WorkingMemoryPool::Instance().BytesKept()) / mb;
    rig.reset();
}

// The value of "--name=N" among the arguments, removed from them; `fallback` when absent.
int TakeOption(int &argc, char **argv, const char *name, int fallback)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            const int value = std::atoi(argv[i] + prefix.size());
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    }
    return fallback;
}
}  // namespace

int main(int argc, char **argv)
{
    // What the program sets first, before any thread is made.
    arenas = TakeOption(argc, argv, "arenas", 0);
    if (arenas > 0)
        mallopt(M_ARENA_MAX, arenas);
    ParallelEvaluation::KeepWorkingMemory(true);
    cycles = TakeOption(argc, argv, "cycles", cycles);
    const int cameras = TakeOption(argc, argv, "cameras", 0);
    if (cameras <= 0) {
        // Every camera count in a fresh process of its own.
        QCoreApplication app(argc, argv);
        QStringList rest;
        for (int i = 1; i < argc; ++i)
            rest << QString::fromLocal8Bit(argv[i]);
        int failed = 0;
        for (int count : {1, 2, 8}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--cameras=%1").arg(count), QStringLiteral("--cycles=%1").arg(cycles),
                                    QStringLiteral("--arenas=%1").arg(arenas)} +
                            rest);
            child.waitForFinished(-1);
            failed += child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
        }
        return failed == 0 ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("PlantMemory", PlantMemory)
        ->ArgName("cameras")
        ->Arg(cameras)
        ->Iterations(cycles)
        ->Unit(benchmark::kMillisecond);
    std::printf("malloc arenas: %s\n", arenas > 0 ? std::to_string(arenas).c_str() : "glibc's own");
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Memory of the running plant: the main window on 1, 2 and 8 stand-in cameras of 1920 x 1080 grey
// frames (registration on, one defect ROI each, NG and OK pictures kept and handed to the image saver,
// the help manual in its folder) runs machine cycles as the program does, verdicts alternating NG and OK.
// Prints the resident memory after 100 cycles and after the last, and malloc's figures at both: the bytes
// in use and the freed bytes it keeps (at the end also those of them at the top of the program's heap).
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
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>
#include <opencv2/imgproc.hpp>

#include "boardsimulator.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameraregistry.h"
#include "fakecamera.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "mouldsetup.h"
#include "plant/cycle/machinecycle.h"
#include "syntheticimages.h"
#include "vision/engine/parallelevaluation.h"
#include "vision/view/cammerwidget.h"

namespace {
using Clock = std::chrono::steady_clock;
const cv::Size FullHd(1920, 1080);
const cv::Rect DefectRoi(1000, 500, 400, 300);
const cv::Rect PartLeft(1180, 610, 24, 18);
constexpr int Cavity = 1;
constexpr int NgWord = 0x5;  // close blocked and alarm
constexpr int OkWord = 0x2;  // the OK pulse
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

// The main window on `count` stand-in cameras and a board simulator, detection in pulse mode, pictures kept.
struct Rig
{
    explicit Rig(int count) : cameras(count)
    {
        fixture = std::make_unique<MainWindowFixture>();
        fixture->useIoDevice(board.devicePath());
        QList<QByteArray> keys;
        for (int c = 0; c < cameras; ++c)
            keys << QByteArray("CAM") + QByteArray::number(c);
        fixture->addCameras(keys, FullHd.width, FullHd.height);
        SysParam &r = fixture->record();
        r.slot[Slot::ProductDetection] = 0;
        r.DeriveFromIoMode();
        r.slot[Slot::OkNgPulses] = 1;  // an NG picture goes to the saver without waiting for the alarm's clear
        r.slot[Slot::NgPicturesKept] = 20;
        r.slot[Slot::OkPicturesKept] = 20;
        r.slot[Slot::MotionCorrection] = -1;
        r.slot[Slot::AngleCorrectionByRegistration] = 1;
        r.slot[Slot::FilterSize] = 3;
        r.slot[Slot::DefectAlarmArea] = 100;
        r.slot[Slot::SmallestSpot] = 3;
        r.slot[Slot::DefectFactor] = 1;
        r.slot[Slot::GreyChannel] = 1;

        mould = SyntheticImages::Texture(FullHd, 77);
        partLeft = mould.clone();
        cv::rectangle(partLeft, PartLeft, cv::Scalar(255), cv::FILLED);
        fixture->openParamStore();
        for (int c = 0; c < cameras; ++c) {
            SaveGrey(mould, QStringLiteral("cammer%1%2/template0.bmp").arg(c + 1).arg(Cavity + 1));
            SaveDefectRoi(c, Cavity, DefectRoi);
        }
        WriteHelpPages();
        window = fixture->build({});
        for (int c = 0; c < cameras; ++c)
            window->cammerWidgets[c]->station.watchdogTimer->stop();  // frames come only when told
        window->plant()->StartIOThread();
        board.waitForCommands(4, 5000);
    }

    // The cycle's start: the position waits for frames newer than this; then every camera delivers one,
    // which the cycle takes itself when the delay ends.
    void Show(bool ng)
    {
        Plant *plant = window->plant();
        for (int c = 0; c < cameras; ++c)
            plant->MutableState().triggerFrames[Cavity][c] = plant->State().frameCounters[c];
        const cv::Mat &frame = ng ? partLeft : mould;
        for (int c = 0; c < cameras; ++c)
            static_cast<FakeCamera *>(OpenedCameras.at(c))->Frames().StoreFrame(frame.data, int(frame.total()));
    }

    // Waits for the output frame at or after `from` carrying `word` in outputs 0..2; false after 10 s.
    bool Answered(Clock::time_point from, int word)
    {
        const Clock::time_point limit = from + std::chrono::seconds(10);
        for (;;) {
            for (const BoardSimulator::Command &command : board.commands()) {
                if (command.code == 1 && command.at >= from && (command.value & 0x7) == word)
                    return true;
            }
            if (Clock::now() > limit)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    }

    // One machine cycle: the frames, the cavity delay's end, the answer on the board.
    bool Cycle(bool ng)
    {
        Show(ng);
        board.clear();
        window->plant()->MutableState().remainingDelay[Cavity] = 0;
        const Clock::time_point start = Clock::now();
        window->plant()->cycle()->TimerUp(Cavity);
        return Answered(start, ng ? NgWord : OkWord);
    }

    int cameras;
    BoardSimulator board;
    std::unique_ptr<MainWindowFixture> fixture;
    MoJuWizard *window = nullptr;
    cv::Mat mould;
    cv::Mat partLeft;
};

void PlantMemory(benchmark::State &state)
{
    const double atStart = ResidentMb();
    auto rig = std::make_unique<Rig>(int(state.range(0)));
    const double built = ResidentMb();
    double early = 0;
    struct mallinfo2 earlyHeap {};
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
        }
        if (done % EarlyCycles == 0)
            std::fprintf(stderr, "cameras %d, cycle %d: resident %.0f MB\n", rig->cameras, done, ResidentMb());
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

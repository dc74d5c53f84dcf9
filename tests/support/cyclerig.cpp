// The main window on stand-in full-HD cameras and a board simulator, shared by the cycle benchmarks.
#include "cyclerig.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/params/sysparam.h"
#include "devices/cameras/cameraregistry.h"
#include "fakecamera.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "mouldsetup.h"
#include "plant/cycle/machinecycle.h"
#include "vision/view/cammerwidget.h"

namespace {
const cv::Size FullHd(1920, 1080);
}

// Record, pictures and ROIs are laid out before the window is built, and the IO thread starts only
// after that.
CycleRig::CycleRig(int cameras, bool registration, const std::function<void(SysParam &)> &beforeBuild)
    : cameras_(cameras)
{
    fixture_ = std::make_unique<MainWindowFixture>();
    fixture_->useIoDevice(board_.devicePath());
    QList<QByteArray> keys;
    for (int c = 0; c < cameras; ++c)
        keys << QByteArray("CAM") + QByteArray::number(c);
    fixture_->addCameras(keys, FullHd.width, FullHd.height);
    SysParam &r = fixture_->record();
    SetDefectCheck(r, registration);
    r.slot[Slot::OkNgPulses] = 1;  // an NG picture goes to the saver without waiting for the alarm's clear
    r.slot[Slot::NgPicturesKept] = 10;

    mould_ = MouldPicture(FullHd);
    partLeft_ = WithPartLeft(mould_);
    fixture_->openParamStore();
    for (int c = 0; c < cameras; ++c) {
        // Folder names count from 1: camera 0 with Cavity 1 gives cammer12.
        SaveGrey(mould_, QStringLiteral("cammer%1%2/template0.bmp").arg(c + 1).arg(Cavity + 1));
        SaveDefectRoi(c, Cavity, MouldDefectRoi);
    }
    if (beforeBuild)
        beforeBuild(r);
    window_ = fixture_->build({});
    for (int c = 0; c < cameras; ++c) {
        // Stand-in cameras deliver frames only when told; no watchdog decides they are lost.
        window_->plant()->Station(c)->watchdogTimer->stop();
    }
    window_->plant()->StartIOThread();
    // Returns once four commands have arrived, which shows that the IO thread is talking to the
    // board.
    board_.waitForCommands(4, 60000);
}

CycleRig::~CycleRig()
{
    // Takes down the window while the simulator still exists; window_ is a plain pointer and is
    // not valid afterwards.
    fixture_.reset();
}

void CycleRig::Arm()
{
    Plant *plant = window_->plant();
    // Frames already counted become the mark: at a counter of 7 the position waits for a later
    // one. So Arm comes before Show.
    for (int c = 0; c < cameras_; ++c)
        plant->MutableState().triggerFrames[Cavity][c] = plant->State().frameCounters[c];
}

void CycleRig::Show(bool ng)
{
    const cv::Mat &frame = ng ? partLeft_ : mould_;
    // The pixel count serves as the byte count because the frames are grey, one byte each: 1920 x
    // 1080 gives 2073600.
    for (int c = 0; c < cameras_; ++c)
        static_cast<FakeCamera *>(OpenedCameras.at(c))->Frames().StoreFrame(frame.data, int(frame.total()));
}

CycleRig::Clock::time_point CycleRig::EndDelay()
{
    // Cleared before the start time is taken, so neither old commands nor the clearing itself
    // enter the measurement.
    board_.clear();
    window_->plant()->MutableState().remainingDelay[Cavity] = 0;
    const Clock::time_point start = Clock::now();
    window_->plant()->cycle()->TimerUp(Cavity);
    return start;
}

CycleRig::Clock::time_point CycleRig::OutputFrame(Clock::time_point from, int word, std::chrono::seconds bound)
{
    const Clock::time_point limit = from + bound;
    for (;;) {
        for (const BoardSimulator::Command &command : board_.commands()) {
            // The mask drops outputs above 2: 0xD matches NgWord 0x5. The returned time is the
            // simulator's own record, so the polling here adds nothing to it.
            if (command.code == 1 && command.at >= from && (command.value & 0x7) == word)
                return command.at;
        }
        if (Clock::now() > limit)
            return limit;
        // The window lives on this thread, so its timers and queued signals run only while events
        // are processed; a plain sleep would hold up the output being waited for.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

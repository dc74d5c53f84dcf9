// The running plant a cycle benchmark measures on: the main window on stand-in cameras of full-HD grey
// frames and a board simulator, detection in pulse mode with one defect ROI over each camera's cavity.
#pragma once

#include <QList>
#include <chrono>
#include <functional>
#include <memory>

#include <opencv2/core.hpp>

#include "boardsimulator.h"

class MainWindowFixture;
class MoJuWizard;
class SysParam;

class CycleRig
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int Cavity = 1;
    static constexpr int NgWord = 0x5;  // close blocked and alarm
    static constexpr int OkWord = 0x2;  // the OK pulse

    // `beforeBuild` may change the record and the working folder after the rig has laid them out and
    // before the window is built.
    CycleRig(int cameras, bool registration, const std::function<void(SysParam &)> &beforeBuild = {});
    ~CycleRig();
    CycleRig(const CycleRig &) = delete;
    CycleRig &operator=(const CycleRig &) = delete;

    // The position waits for frames newer than those delivered so far, as at the mould's close.
    void Arm();
    // Every camera delivers the mould with the part left (ng) or the clean one.
    void Show(bool ng);
    // The cavity delay's last tick, the board's commands cleared before it; the time just before it.
    Clock::time_point EndDelay();
    // Waits up to `bound` for the output frame at or after `from` carrying `word` in outputs 0..2; its
    // time, or `from` + `bound` when none came.
    Clock::time_point OutputFrame(Clock::time_point from, int word, std::chrono::seconds bound);

    int cameras() const { return cameras_; }
    MoJuWizard *window() const { return window_; }
    BoardSimulator &board() { return board_; }

private:
    int cameras_;
    BoardSimulator board_;
    std::unique_ptr<MainWindowFixture> fixture_;
    MoJuWizard *window_ = nullptr;
    cv::Mat mould_;
    cv::Mat partLeft_;
};

// The machine cycle on scripted cameras: a working folder, a live record with plain output polarities,
// the text table, the real IO port logic on the shared IO words (no board), the test host with its
// injected clock, and inputs delivered the way the IO thread delivers them.
#pragma once

#include <memory>
#include <vector>

#include "plant/cycle/cyclestate.h"
#include "plant/cycle/machinecycle.h"
#include "core/params/sysparam.h"
#include "fakecyclehost.h"
#include "iotestfixture.h"
#include "scriptedcamera.h"

class ControlPort;

class CycleFixture
{
public:
    // `cameras` scripted cameras; IO mode `ioMode` with its derived triggers and enabled positions
    // (product detection on); every other slot of the cycle at 0.
    explicit CycleFixture(int cameras = 1, int ioMode = 0);
    ~CycleFixture();

    SysParam &param() { return io_.record(); }
    // Sets the slot and derives again what the IO mode decides (triggers, enabled positions).
    void Set(int slot, int value);
    // Applies the derivation of the IO mode and DetectCount after slots changed.
    void Derive();

    // Board inputs 1..10 in bits 0..9; the IO thread's change signal runs a cycle step at once.
    void SetInputs(int word);
    // A rising edge on input bit `input` (0-based), then back to nothing at the next step.
    void Pulse(int input);
    // One cycle step as the Run timer gives it.
    void Step();
    void Advance(qint64 ms) { host.Advance(ms); }
    // Logical state of output bit i.
    bool Output(int i) const;
    ScriptedCamera &camera(int c) { return *cameras_[c]; }

    TestWorkDir &dir() { return io_.dir(); }

private:
    IoTestFixture io_;
    int previousCameraCount_;
    int previousDetectCount_;
    int previousLanguage_;

public:
    std::unique_ptr<ControlPort> port;
    CycleState state;
    FakeCycleHost host;
    MachineCycle cycle;

private:
    std::vector<std::unique_ptr<ScriptedCamera>> cameras_;
};

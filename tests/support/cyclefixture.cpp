// Machine cycle fixture.
#include "cyclefixture.h"

#include <QMutex>
#include <QMutexLocker>

#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/io/controlport.h"
#include "devices/io/iothread.h"

namespace {
ControlPort *MakePort()
{
    return new ControlPort();
}
}  // namespace

CycleFixture::CycleFixture(int cameras, int ioMode)
    : previousCameraCount_(CameraCount),
      previousDetectCount_(DetectCount),
      previousLanguage_(LanguageIndex),
      port(MakePort()),
      host(state, port.get()),
      cycle(state, host, host, host, host)
{
    // Created once and kept for later fixtures in the same process.
    if (!FailImageMutex)
        FailImageMutex = new QMutex;
    FillTextTable();
    LanguageIndex = 1;
    // Host and cycle refer to each other, so the host learns of the cycle only once both exist.
    host.SetCycle(&cycle);
    param().slot[Slot::IoMode] = ioMode;
    param().slot[Slot::ProductDetection] = 1;
    Derive();
    CameraCount = cameras;
    for (int c = 0; c < cameras; ++c) {
        cameras_.push_back(std::make_unique<ScriptedCamera>(c, &state));
        host.AddCamera(cameras_.back().get());
    }
    // Needs the DetectCount that Derive has just set: with two positions this is 2, one past the
    // last index.
    state.queuedPosition = DetectCount;
    state.currentPosition = 0;
    for (int i = 0; i < StatusFlagCount; ++i)
        StatusFlags[i] = 0;
    // A changed output word runs a cycle step 1 ms later, as the main window arranges.
    QObject::connect(port.get(), &ControlPort::sigIOChange, [this] { host.StartTimer(CycleTimer::Run, 1); });
}

CycleFixture::~CycleFixture()
{
    // Ends the signal connection whose lambda captured this fixture, before the saved globals
    // return.
    port.reset();
    CameraCount = previousCameraCount_;
    DetectCount = previousDetectCount_;
    LanguageIndex = previousLanguage_;
}

void CycleFixture::Derive()
{
    const int side = param().DeriveFromIoMode();
    // A negative result leaves the current side as it was.
    if (side >= 0)
        state.side = side;
    DetectCount = param().DetectCountForIoMode();
}

void CycleFixture::Set(int slot, int value)
{
    param().slot[slot] = value;
    Derive();
}

void CycleFixture::SetInputs(int word)
{
    {
        // The lock ends with this block, before Step, so a cycle step that takes IoMutex itself
        // cannot deadlock.
        QMutexLocker lock(IoMutex);
        IoInputWord = word;
    }
    Step();
}

void CycleFixture::Pulse(int input)
{
    int word;
    {
        QMutexLocker lock(IoMutex);
        word = IoInputWord;
    }
    // Other inputs keep their level: with word 0x1, input 3 gives 0x9 for one step, then 0x1. An
    // input already on shows no rising edge and ends up off.
    SetInputs(word | (1 << input));
    SetInputs(word & ~(1 << input));
}

void CycleFixture::Step()
{
    cycle.Run();
    host.RunPosted();
}

bool CycleFixture::Output(int i) const
{
    return port->GetIO(true, i);
}

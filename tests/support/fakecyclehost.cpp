// Test host of the machine cycle.
#include "fakecyclehost.h"

#include "plant/cycle/cyclestate.h"
#include "plant/cycle/machinecycle.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "roieditor/editoractions.h"
#include "plant/mouldrecheck.h"
#include "cycleeditorhost.h"
#include "scriptedcamera.h"

// Simulates time for the cycle: StartTimer notes a due time, and Advance jumps the clock from one
// due time to the next, calls the cycle's OnTimer and drains the posted tasks. The re-check and
// the detection start and stop are noted in events, then handed on to the editor's and the cycle's
// code. SetCycle has to come before any of these, because cycle_ starts null.
FakeCycleHost::FakeCycleHost(CycleState &state, ControlPort *port)
    : state_(state), port_(port), now_(QDateTime(QDate(2026, 3, 2), QTime(10, 0)).toMSecsSinceEpoch())
{
}

CycleCamera *FakeCycleHost::Camera(int camera)
{
    return cameras_.value(camera);
}

void FakeCycleHost::StartTimer(int timer, int intervalMs)
{
    // Each timer has one slot, so starting a running timer replaces its pending expiry.
    Timer &t = timers_[timer];
    // As QTimer: a negative interval starts nothing.
    t.active = intervalMs >= 0;
    t.interval = intervalMs;
    t.due = now_ + intervalMs;
    t.order = ++order_;
}

qint64 FakeCycleHost::DueIn(int timer) const
{
    return timers_[timer].active ? timers_[timer].due - now_ : -1;
}

void FakeCycleHost::RunPosted()
{
    // A task that posts another has it run in this same loop, after those already waiting.
    while (!posted_.isEmpty()) {
        std::function<void()> task = posted_.takeFirst();
        task();
    }
}

void FakeCycleHost::Advance(qint64 ms)
{
    // With a repeating 40 ms timer, Advance(100) fires at 40 and 80, leaves the next expiry at 120
    // and ends with the clock at 100.
    const qint64 end = now_ + ms;
    for (;;) {
        int next = -1;
        for (int i = 0; i < CycleTimer::Count; ++i) {
            const Timer &t = timers_[i];
            if (!t.active || t.due > end)
                continue;
            if (next < 0 || t.due < timers_[next].due ||
                (t.due == timers_[next].due && t.order < timers_[next].order))
                next = i;
        }
        if (next < 0)
            break;
        Timer &t = timers_[next];
        now_ = t.due;
        // The timer is updated before OnTimer runs, so a stop or restart made by the handler
        // stands.
        if (CycleTimer::IsSingleShot(next)) {
            t.active = false;
        } else {
            t.due += t.interval;
            t.order = ++order_;
        }
        cycle_->OnTimer(next);
        RunPosted();
    }
    now_ = end;
}

void FakeCycleHost::ReCheckShown()
{
    events.append(QStringLiteral("re-check"));
    // The editor column's re-check asked by the cycle, on the cycle's state.
    CycleEditorHost editor(state_, *cycle_, port_, cameras_);
    // The editor host is a local object, so the earlier hosts must be back in place before it
    // goes.
    EditorHost *before = EditorHost::Installed();
    EditorScreens *screensBefore = EditorScreens::Installed();
    EditorHost::Install(&editor);
    EditorScreens::Install(&editor);
    EditorActions(MouldReCheck::Ui()).ReCheck(liveSource, true);
    EditorHost::Install(before);
    EditorScreens::Install(screensBefore);
}

int FakeCycleHost::CheckPermission()
{
    ++permissionAsks;
    if (duringPermission)
        duringPermission();
    return permission;
}

void FakeCycleHost::StartDetect()
{
    events.append(QStringLiteral("start detect"));
    cycle_->StartDetect();
}

void FakeCycleHost::SetStopDetect()
{
    events.append(QStringLiteral("stop detect"));
    cycle_->SetStopDetect();
}

void FakeCycleHost::EnterNgStopView()
{
    state_.viewMode = CycleState::ViewNg;
    EnterNgView();
}

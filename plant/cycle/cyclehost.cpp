// The default evaluation of several cameras (one after the other), and holding and releasing the machine.
#include "plant/cycle/cyclehost.h"

#include "plant/cycle/cyclecamera.h"
#include "core/system/boardhelpers.h"
#include "devices/io/controlport.h"

void CycleHost::EvaluateCameras(const QList<int> &cameras, int position)
{
    // The cameras run one after another in list order, so shared results arrive in camera order
    // when the list is ascending.
    for (int c : cameras)
        Camera(c)->Evaluate(position);
}

void CycleHost::HoldMachine(const MachineHold &hold)
{
    if (ControlPort *port = Port()) {
        for (int i = 0; i < ControlPort::OutputCount; ++i) {
            // Bits that are 0 leave their output as it is; holding only switches outputs on. A
            // mask of 5 sets outputs 0 and 2.
            if ((hold.outputs >> i) & 1)
                port->SetOutput(i, true);
        }
        // Published once after the loop, so all chosen outputs go out together.
        port->PublishOutputs();
    }
    if (hold.ngStopPosition != 0)
        SetNgStopPosition(hold.ngStopPosition);
    if (hold.stopDetection)
        SetStopDetect();
    if (hold.supervisorStopped)
        SetSupervisorRunning(false);
    if (!hold.verdicts.isEmpty())
        WriteVerdicts(hold.verdicts);
    if (hold.ngView)
        EnterNgStopView();
    if (hold.redLed) {
        SetLed(Led::ResultRed, Led::Lit);
        SetLed(Led::ResultGreen, Led::Dark);
    }
}

void CycleHost::ReleaseMachine(const MachineRelease &release)
{
    // The stop position and the NG view are cleared even when no outputs are listed; the port is
    // then neither changed nor published.
    SetNgStopPosition(0);
    LeaveNgStopView();
    if (release.outputs == 0)
        return;
    ControlPort *port = Port();
    // The port test in the loop condition skips the loop when there is no port.
    for (int i = 0; port && i < ControlPort::OutputCount; ++i) {
        if ((release.outputs >> i) & 1)
            port->SetOutput(i, false);
    }
    if (port)
        port->PublishOutputs();
}

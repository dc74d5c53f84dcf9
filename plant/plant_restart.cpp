// The roads that end the run: the stores closed before an exit, the reboot and the restart in place, and
// the close held and noted from their first step, the board and the cameras let go and taken back.
#include "plant/plant.h"

#include <QDebug>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/databaseflush.h"
#include "plant/plantstation.h"
#include "plant/restarthold.h"
#include "platform/osactions.h"

void Plant::FLushAll()
{
    FlushDatabases(ParameterManager::instance(), operatorLog_.get());
}

bool Plant::FlushThen(bool (*action)(ParameterManager *, OperatorLog *), const QString &failure)
{
    FLushAll();
    if (action(ParameterManager::instance(), operatorLog_.get()))
        return true;
    alerts_.WarnModal(failure);
    return false;
}

bool Plant::RebootMachine()
{
    HoldForMachineEnd();
    return FlushThen(RebootAfterFlush, tr("重启失败，数据库已重新打开"));
}

bool Plant::RestartProgram()
{
    ::HoldMachineForRestart();
    return FlushThen(RestartAfterFlush, tr("程序重启失败，数据库已重新打开"));
}

void Plant::HoldForRestart()
{
    HoldBeforeEnd("restart: the mould close is held until the fresh run takes the IO board", true);
}

void Plant::HoldForMachineEnd()
{
    // Where reboots are only logged the program restarts in place instead, and the fresh run must find
    // the hold noted.
    HoldBeforeEnd("reboot or power off: the mould close is held while the machine goes down",
                  OsActions::instance()->logOnly());
}

void Plant::HoldBeforeEnd(const char *why, bool inPlace)
{
    if (!controlPort)
        return;
    if (!restartHold_) {
        // As while a check is pending: the mould close forbidden; whatever an NG stop holds stays as it is.
        restartHold_ = true;
        heldWord_ = controlPort->WantedWord();
        MachineHold hold;
        hold.stopDetection = hold.ngView = hold.redLed = false;
        HoldMachine(hold);
        // Kept while the road runs on: no verdict of the meantime allows the close.
        UpdateHeldOutputs();
        qInfo("%s", why);
    }
    // Noted at once: a cut anywhere on the road brings the fresh run up held.
    if (inPlace && !holdNoted_)
        NoteHoldForRestart();
}

void Plant::ReleaseRestartHold()
{
    if (restartHold_ && controlPort) {
        restartHold_ = false;
        UpdateHeldOutputs();
        controlPort->RestoreWantedWord(heldWord_);
        qInfo("the restart does not come: the mould close is no longer held for it");
    }
    // This run goes on holding the machine itself.
    if (holdNoted_ && RestartHold::Remove())
        holdNoted_ = false;
}

bool Plant::NoteHoldForRestart()
{
    if (holdNoted_)
        return true;
    if (state_.viewMode != CycleState::ViewNg && !heldWithoutRecord_)
        return true;
    RestartHold::Held held;
    held.position = state_.currentPosition;
    held.side = state_.side;
    held.outputs = 0;
    for (int i = 0; controlPort && i < ControlPort::OutputCount; ++i) {
        const bool polarity = SysParamLive->slot[Slot::OutputPolarity0 + i] != 0;
        if (controlPort->GetIO(true, i) != polarity)
            held.outputs |= 1 << i;
    }
    held.ngCameras = 0;
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (heldWithoutRecord_ || (stations_[c] && !stations_[c]->Data().overallOk))
            held.ngCameras |= 1 << c;
    }
    QString error;
    if (!RestartHold::Write(held, &error)) {
        qWarning().noquote() << "cannot write" << RestartHold::FileName << ":" << error
                             << "; the restart is left out, the machine stays held";
        return false;
    }
    holdNoted_ = true;
    qInfo().noquote() << "restart: the machine is held, noted in" << RestartHold::FileName << "for the fresh run";
    return true;
}

void Plant::LetGoForRestart()
{
    CloseCameras();
    if (controlPort)
        controlPort->ReleaseBoard();
}

void Plant::TakeBackAfterRestart()
{
    OpenCamerasAgain();
    if (controlPort)
        controlPort->TakeBoardAgain();
    ReleaseRestartHold();
}

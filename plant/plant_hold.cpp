// The holds of the machine the plant starts with: no usable PARAM.db, a repair of it that recovered
// nothing (and its release), a run that restarted while held; and the mould close held on the board
// while a restart comes or the first inputs are not read yet.
#include "plant/plant.h"

#include <QDebug>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/text/texttable.h"
#include "devices/io/controlport.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/plantstation.h"
#include "plant/restarthold.h"

void Plant::HoldWithoutRecord()
{
    heldWithoutRecord_ = true;
    StopDetect();
    MachineHold hold;
    hold.outputs = NgStopOutputs;
    hold.stopDetection = false;
    hold.supervisorStopped = true;
    ModbusRegisterMap::CameraVerdict ng;
    ng.overallOk = ng.ordinaryOk = false;
    hold.verdicts = QVector<ModbusRegisterMap::CameraVerdict>(qMax(CameraCount, 1), ng);
    hold.ngView = false;
    HoldMachine(hold);
}

void Plant::HoldForLostRecord()
{
    HoldWithoutRecord();
    lossHold_ = true;
}

bool Plant::ReleaseLostRecordHold(const QString &line)
{
    if (!lossHold_)
        return false;
    ParameterManager::LossReleased();
    lossHold_ = false;
    heldWithoutRecord_ = false;
    for (int output : {CycleState::OutputEjector, CycleState::OutputAlarm})
        controlPort->SetOutput(output, false);
    controlPort->PublishOutputs();
    ::SetLed(1, 1);
    qWarning().noquote() << "the hold of a repair of PARAM.db that recovered nothing is released:" << line;
    InsertRecord(line);
    return true;
}

void Plant::AreasTaught()
{
    ReleaseLostRecordHold(TextRow(655));
}

QString Plant::UnusableRecordText(int failure)
{
    using Failure = ParameterManager::ParamFailure;
    int tried = 644;
    switch (Failure(failure)) {
    case Failure::NotAFile:
        tried = 641;
        break;
    case Failure::RepairNotWritten:
        tried = 642;
        break;
    case Failure::DamagedNotKept:
        tried = 643;
        break;
    case Failure::None:
    case Failure::NotOpened:
        break;
    }
    return TextRow(640).arg(TextRow(tried));
}

bool Plant::HoldAsBeforeRestart()
{
    RestartHold::Held held;
    if (RestartHold::Read(&held) == RestartHold::Found::None)
        return false;
    if (held.position >= 0 && held.position < DetectCount)
        state_.currentPosition = held.position;
    if (held.side >= 0)
        state_.side = held.side;
    MachineHold hold;
    hold.outputs = NgStopOutputs | (held.outputs > 0 ? held.outputs : 0);
    // The cameras the stop found NG are NG again; a note that names none holds them all.
    const int ngCameras = held.ngCameras > 0 ? held.ngCameras : ~0;
    for (int c = 0; c < qMax(CameraCount, 1) && c < MaxCameras; ++c) {
        const bool ng = (ngCameras & (1 << c)) != 0;
        if (ng && stations_[c]) {
            stations_[c]->Data().overallOk = false;
            stations_[c]->Data().ordinaryOk = false;
        }
        ModbusRegisterMap::CameraVerdict verdict;
        verdict.overallOk = verdict.ordinaryOk = !ng;
        hold.verdicts.append(verdict);
    }
    state_.lastVerdictNg = true;
    heldAfterRestart_ = true;
    hold.supervisorStopped = true;
    hold.ngStopPosition = (state_.currentPosition & 1) + 1;
    HoldMachine(hold);
    qWarning().noquote() << "the run before restarted while the machine was held: it stays held until the"
                         << "NG stop is cleared";
    InsertRecord(TextRow(TextHeldAfterRestart));
    alerts_.ShowNotice(TextRow(TextHeldAfterRestart));
    // Only now: a cut before this point comes up held again.
    RestartHold::Remove();
    return true;
}

void Plant::UpdateHeldOutputs()
{
    if (controlPort)
        controlPort->HoldOutputs(restartHold_ || firstInputsPending_ ? 1 << CycleState::OutputClose : 0);
}

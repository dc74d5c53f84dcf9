// What the plant publishes to the supervisor over Modbus: the server and its remote commands, what is
// served at the start, and the verdicts, counters, temperatures, NG stop and running state of the cycle.
#include "plant/plant.h"

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/modbuscommands.h"
#include "plant/parametergroupswitch.h"

void Plant::OpenModbus()
{
    // Nothing is served before ServeModbus has filled in what a supervisor reads.
    modbusServer = new ModbusServer(ModbusServer::Listening::Later);
    modbusServer->setParent(this);
    registerMap_ = std::make_unique<ModbusRegisterMap>(modbusServer);
    registerMap_->SetBoardAway(!controlPort->BoardConnected());
    groupSwitch_ = std::make_unique<ParameterGroupSwitch>(ParameterManager::instance());
    ModbusCommands::Parts parts;
    parts.server = modbusServer;
    parts.registers = registerMap_.get();
    parts.counters = &state_.counters;
    parts.groups = groupSwitch_.get();
    parts.params = ParameterManager::instance();
    parts.log = operatorLog_.get();
    parts.ngStopHolds = [this] { return state_.viewMode == CycleState::ViewNg; };
    modbusCommands_ = std::make_unique<ModbusCommands>(parts);
    connect(modbusServer, &ModbusServer::sigWriteChange, this,
            [this](QList<int> changed, QString peer) { modbusCommands_->Handle(changed, peer); });
}

void Plant::ServeModbus()
{
    // Stopped until the start is done (PublishStart); the group and the counters as they are.
    registerMap_->SetRunning(false);
    registerMap_->SetGroupIndex(SysParamLive->slot[Slot::GroupIndex]);
    WriteCounts();
    modbusServer->Listen();
}

void Plant::PublishStart()
{
    registerMap_->SetRunning(!heldWithoutRecord_ && !heldAfterRestart_);
    registerMap_->SetGroupIndex(SysParamLive->slot[Slot::GroupIndex]);
    WriteCounts();
}

void Plant::WriteVerdicts(const QVector<ModbusRegisterMap::CameraVerdict> &cameras)
{
    judgedWhileBoardAway_ = true;
    if (registerMap_)
        registerMap_->WriteVerdicts(cameras);
}

void Plant::WriteCounts()
{
    if (registerMap_)
        registerMap_->WriteCounts(state_.counters, CameraCount);
}

void Plant::WriteTemperatures(const QVector<int> &temperatures)
{
    if (registerMap_)
        registerMap_->WriteTemperatures(temperatures);
}

void Plant::SetNgStopPosition(int position)
{
    if (registerMap_)
        registerMap_->SetNgStopPosition(position);
    // The NG view is left: the stop kept across the restart is cleared as any NG stop, detection runs.
    if (position == 0 && heldAfterRestart_) {
        heldAfterRestart_ = false;
        if (registerMap_)
            registerMap_->SetRunning(true);
        qInfo() << "the NG stop kept across the restart is cleared";
    }
}

void Plant::SetSupervisorRunning(bool running)
{
    if (registerMap_)
        registerMap_->SetRunning(running);
}

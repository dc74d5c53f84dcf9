// Remote commands: counter clear and parameter-group switch with its self-restart.
#include "core/plant/modbuscommands.h"

#include <QDebug>

#include "core/cycle/modbusregistermap.h"
#include "core/cycle/productioncounters.h"
#include "core/params/sysparam.h"
#include "core/plant/databaseflush.h"
#include "core/plant/operatorlog.h"
#include "core/plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "devices/io/modbusserver.h"

namespace {
QString FromPeer(const QString &text, const QString &peer)
{
    return QStringLiteral("%1 (Modbus %2)").arg(text, peer);
}
}  // namespace

void ModbusCommands::Handle(const QList<int> &registers, const QString &peer)
{
    qInfo("MoJuWizard::SlotModbusDataChange");
    for (int reg : registers) {
        if (reg == ModbusRegisterMap::CommandClearCounts) {
            ClearCounts(peer);
        } else if (reg == ModbusRegisterMap::CommandGroupSwitch) {
            if (SwitchGroup(peer))
                return;
        }
    }
}

void ModbusCommands::ClearCounts(const QString &peer)
{
    qInfo("clear count");
    parts_.counters->Clear();
    parts_.registers->WriteCounts(*parts_.counters, CameraCount);
    parts_.log->Insert(FromPeer(TextRow(255), peer));
    parts_.counters->Write();
}

bool ModbusCommands::SwitchGroup(const QString &peer)
{
    qInfo("change paramgroup");
    quint16 value = 0;
    if (!parts_.server->GetWriteRegister(ModbusRegisterMap::CommandGroupSwitch, &value))
        return false;
    const int index = value;
    if (index == SysParamLive->slot[Slot::GroupIndex]) {
        qInfo().noquote() << QStringLiteral("paramgroup index is same, index is %1").arg(index);
        parts_.log->Insert(FromPeer(QStringLiteral("Parameter group %1 is already in use").arg(index), peer));
        return false;
    }

    switch (parts_.groups->Restore(index, SysParamLive, CameraCount, DetectCount)) {
    case ParameterGroupSwitch::Outcome::UnknownGroup:
        parts_.log->Insert(
            FromPeer(QStringLiteral("Parameter group %1 does not exist, not switched").arg(index), peer));
        return false;
    case ParameterGroupSwitch::Outcome::CopyFailed:
        parts_.log->Insert(FromPeer(QStringLiteral("Parameter group %1 could not be copied, not switched")
                                        .arg(parts_.groups->GroupName()),
                                    peer));
        return false;
    case ParameterGroupSwitch::Outcome::SwapFailed:
        parts_.log->Insert(FromPeer(QStringLiteral("Parameter group %1 only partly restored, not restarted")
                                        .arg(parts_.groups->GroupName()),
                                    peer));
        return false;
    case ParameterGroupSwitch::Outcome::Restored:
        break;
    }
    const QString name = parts_.groups->GroupName();
    qInfo().noquote() << QStringLiteral("paramgroup change to %1, index is %2").arg(name).arg(index);
    parts_.log->Insert(FromPeer(TextRow(286).arg(name), peer));
    FlushDatabases(parts_.params, parts_.log);
    return RestartAfterFlush(parts_.params, parts_.log);
}

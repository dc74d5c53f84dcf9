// Remote commands: counter clear and parameter-group switch with its self-restart.
#include "plant/modbuscommands.h"

#include <QCoreApplication>
#include <QDebug>

#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/productioncounters.h"
#include "core/params/sysparam.h"
#include "plant/databaseflush.h"
#include "plant/operatorlog.h"
#include "plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "devices/io/modbusserver.h"

namespace {
constexpr int TextSwitchDuringNgStop = 629;

QString FromPeer(const QString &text, const QString &peer)
{
    return QStringLiteral("%1 (Modbus %2)").arg(text, peer);
}

QString Text(const char *source)
{
    return QCoreApplication::translate("ModbusCommands", source);
}
}  // namespace

void ModbusCommands::Refused(const QString &text, const QString &peer)
{
    const QString line = FromPeer(text, peer);
    const RepeatLimiter::Decision decision = refusals_.Pass(line, parts_.nowMs());
    if (!decision.write)
        return;
    if (decision.suppressed > 0)
        parts_.log->Insert(Text(QT_TRANSLATE_NOOP("ModbusCommands", "前一分钟内另有%1条相同记录未写入：%2"))
                               .arg(decision.suppressed)
                               .arg(line));
    parts_.log->Insert(line);
}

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
        Refused(Text(QT_TRANSLATE_NOOP("ModbusCommands", "参数组%1已在使用中")).arg(index), peer);
        return false;
    }
    if (parts_.ngStopHolds()) {
        qInfo().noquote() << QStringLiteral("paramgroup change to index %1 refused: an NG stop holds the machine").arg(index);
        Refused(TextRow(TextSwitchDuringNgStop).arg(index), peer);
        return false;
    }

    // From here the road ends in the restart: the close is held before a file is touched.
    HoldMachineForRestart();
    const auto line = [&peer](const QString &name) { return FromPeer(TextRow(286).arg(name), peer); };
    const ParameterGroupSwitch::Outcome outcome =
        parts_.groups->Restore(index, SysParamLive, CameraCount, DetectCount, line);
    if (outcome != ParameterGroupSwitch::Outcome::Restored)
        EndHoldForRestart();
    switch (outcome) {
    case ParameterGroupSwitch::Outcome::UnknownGroup:
        Refused(Text(QT_TRANSLATE_NOOP("ModbusCommands", "参数组%1不存在，未切换")).arg(index), peer);
        return false;
    case ParameterGroupSwitch::Outcome::CopyFailed:
        Refused(Text(QT_TRANSLATE_NOOP("ModbusCommands", "参数组%1无法复制，未切换")).arg(parts_.groups->GroupName()),
                peer);
        return false;
    case ParameterGroupSwitch::Outcome::SwapFailed:
        Refused(Text(QT_TRANSLATE_NOOP("ModbusCommands", "参数组%1无法换入，未切换")).arg(parts_.groups->GroupName()),
                peer);
        return false;
    case ParameterGroupSwitch::Outcome::SwapStuck:
        Refused(Text(QT_TRANSLATE_NOOP("ModbusCommands", "参数组%1仅部分恢复，未重启")).arg(parts_.groups->GroupName()),
                peer);
        return false;
    case ParameterGroupSwitch::Outcome::Restored:
        break;
    }
    const QString name = parts_.groups->GroupName();
    qInfo().noquote() << QStringLiteral("paramgroup change to %1, index is %2").arg(name).arg(index);
    parts_.log->Insert(line(name));
    FlushDatabases(parts_.params, parts_.log);
    return RestartAfterFlush(parts_.params, parts_.log);
}

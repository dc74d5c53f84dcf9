// The supervisory system's commands written over Modbus (clear the counters, switch the parameter group),
// decided apart from the main window; every command leaves an operator-log line naming the peer.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "core/system/repeatlimiter.h"

class ModbusRegisterMap;
class ModbusServer;
class OperatorLog;
class ParameterGroupSwitch;
class ParameterManager;
class ProductionCounters;

class ModbusCommands
{
public:
    struct Parts {
        ModbusServer *server = nullptr;        // write registers are read from here
        ModbusRegisterMap *registers = nullptr;
        ProductionCounters *counters = nullptr;
        ParameterGroupSwitch *groups = nullptr;
        ParameterManager *params = nullptr;
        OperatorLog *log = nullptr;
        // Milliseconds of the clock that times the repeat limit of refused commands.
        std::function<qint64()> nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
        // True while an NG stop holds the machine: a group switch then is refused, since the restart
        // would start without the stop while the part that caused it may still be in the mould.
        std::function<bool()> ngStopHolds = [] { return false; };
    };

    explicit ModbusCommands(const Parts &parts) : parts_(parts) {}

    // One function-16 request from `peer` stored the write registers listed (ascending); they are acted
    // on in that order. The server passes only peers its writer setting admits. A successful group switch
    // ends the process (self-restart) and acts on nothing after it. A switch written during an NG stop is
    // refused, not kept: the supervisor writes it again once the stop is cleared.
    void Handle(const QList<int> &registers, const QString &peer);

private:
    void ClearCounts(const QString &peer);
    // True when the process is restarting.
    bool SwitchGroup(const QString &peer);
    // A refused command's operator-log line; repeats of the same line within a minute are counted and
    // reported with the next one written.
    void Refused(const QString &text, const QString &peer);

    Parts parts_;
    RepeatLimiter refusals_;
};

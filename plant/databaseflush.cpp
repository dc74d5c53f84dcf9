// Store closing before an end of the process or machine, and the reopening when the end fails.
#include "plant/databaseflush.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>

#include "core/params/parametermanager.h"
#include "plant/operatorlog.h"
#include "core/system/stopsignals.h"
#include "platform/osactions.h"

namespace {
constexpr int FlushPauseMs = 500;
constexpr int RestartPauseMs = 3000;

RestartSteps &Steps()
{
    static RestartSteps steps;
    return steps;
}

void Run(const std::function<void()> &step)
{
    if (step)
        step();
}

bool Failed(ParameterManager *params, OperatorLog *log, const QString &action)
{
    const bool reopened = ReopenDatabases(params, log);
    qWarning().noquote() << action << "did not start; databases" << (reopened ? "reopened" : "could not be reopened");
    if (log)
        log->Insert(QStringLiteral("%1 failed, databases %2").arg(action, reopened ? QStringLiteral("reopened")
                                                                                  : QStringLiteral("not reopened")));
    return false;
}
}  // namespace

void SetRestartSteps(RestartSteps steps)
{
    Steps() = std::move(steps);
}

void HoldMachineForRestart()
{
    Run(Steps().holdMachine);
}

void EndHoldForRestart()
{
    Run(Steps().takeBack);
}

void FlushDatabases(ParameterManager *params, OperatorLog *log)
{
    if (params)
        params->Close();
    if (log)
        log->Close();
    OsActions::instance()->Sleep(FlushPauseMs);
}

bool ReopenDatabases(ParameterManager *params, OperatorLog *log)
{
    bool ok = true;
    if (params) {
        QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(ParameterManager::ParamConnection), false);
        if (!db.isOpen() && !db.open()) {
            qWarning().noquote() << "cannot reopen" << ParameterManager::ParamFile << ":" << db.lastError().text();
            ok = false;
        }
    }
    if (log)
        log->Open();
    return ok;
}

bool RebootAfterFlush(ParameterManager *params, OperatorLog *log)
{
    if (OsActions::instance()->logOnly()) {
        // The reboot is only logged there; the program's restart gives what it stands for (a language
        // change, a restored group, a new clock) as the panel's reboot would.
        qInfo() << "log-only: the program restarts in place of the machine";
        return RestartAfterFlush(params, log);
    }
    // The OS action holds the machine first (OsActions::SetBeforeMachineEnd).
    if (OsActions::instance()->Reboot())
        return true;
    Run(Steps().takeBack);
    return Failed(params, log, QStringLiteral("Reboot"));
}

bool PowerOffAfterFlush(ParameterManager *params, OperatorLog *log)
{
    if (OsActions::instance()->PowerOff())
        return true;
    Run(Steps().takeBack);
    return Failed(params, log, QStringLiteral("Power off"));
}

bool RestartAfterFlush(ParameterManager *params, OperatorLog *log)
{
    OsActions *os = OsActions::instance();
    HoldMachineForRestart();
    os->Sleep(RestartPauseMs);
    // A stop asked for during the pause wins: the event loop stops the program in order instead, where
    // the fresh run would never have heard of it.
    if (StopSignals::Pending()) {
        qInfo() << "restart left out: a stop signal is waiting";
        return true;
    }
    // The fresh run must find the machine held as this run holds it, or it comes up watching nothing.
    if (Steps().noteHold && !Steps().noteHold()) {
        Run(Steps().takeBack);
        return Failed(params, log, QStringLiteral("Restart"));
    }
    // The process becomes the fresh run; only a stand-in of the replacement returns with true.
    Run(Steps().letGo);
    if (!os->SelfRestart()) {
        Run(Steps().takeBack);
        return Failed(params, log, QStringLiteral("Restart"));
    }
    return true;
}

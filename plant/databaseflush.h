// Closing the stores before the process or the machine ends (reboot, power off, self-restart, update),
// and opening them again when that end does not come, so the system never runs on with PARAM.db closed.
#pragma once

#include <QString>
#include <functional>

class OperatorLog;
class ParameterManager;

// Closes PARAM.db and the operator log, then waits 500 ms.
void FlushDatabases(ParameterManager *params, OperatorLog *log);

// Opens PARAM.db (and the operator log, when given) again; false when PARAM.db stays closed.
bool ReopenDatabases(ParameterManager *params, OperatorLog *log);

// What the running plant does around the program's restart in place. From before the pause until the
// fresh run polls the board nobody watches the mould, so the machine is held first (the mould close
// forbidden, an NG stop kept); just before the process is replaced the plant lets go of what the fresh
// run must open again (the IO board's port and its lock, the cameras' control channels), having noted
// for the fresh run what holds the machine (an NG stop); when the replacement does not come it takes them
// back and ends the hold. A reboot or power off holds the machine as well, and ends the hold when it does
// not start.
struct RestartSteps
{
    std::function<void()> holdMachine;
    std::function<void()> letGo;
    std::function<void()> takeBack;
    // False when what holds the machine could not be noted for the fresh run: the restart does not come.
    std::function<bool()> noteHold;
};
// Installs the running plant's steps; empty steps (the default) do nothing.
void SetRestartSteps(RestartSteps steps);
// The hold of the steps, the first step of a road that ends in RestartAfterFlush (before it copies,
// flushes or pauses); holding twice holds once. A road that stops on its way ends it.
void HoldMachineForRestart();
void EndHoldForRestart();

// After FlushDatabases: starts the reboot or the power off, or (after 3 s) restarts the program in place
// (OsActions::SelfRestart; a stop signal received meanwhile is left to its orderly stop instead, with the
// machine held). True when the action was started; otherwise the databases are reopened, the failure
// goes to the warning log and the operator log, and the caller tells the operator. In log-only mode the
// reboot is the program's restart.
bool RebootAfterFlush(ParameterManager *params, OperatorLog *log);
bool PowerOffAfterFlush(ParameterManager *params, OperatorLog *log);
bool RestartAfterFlush(ParameterManager *params, OperatorLog *log);

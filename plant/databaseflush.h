// Closing the stores before the process or the machine ends (reboot, power off, self-restart, update),
// and opening them again when that end does not come, so the system never runs on with PARAM.db closed.
#pragma once

#include <QString>

class OperatorLog;
class ParameterManager;

// Closes PARAM.db and the operator log, then waits 500 ms.
void FlushDatabases(ParameterManager *params, OperatorLog *log);

// Opens PARAM.db (and the operator log, when given) again; false when PARAM.db stays closed.
bool ReopenDatabases(ParameterManager *params, OperatorLog *log);

// After FlushDatabases: starts the reboot or the power off, or (after 3 s) restarts the program in place
// (OsActions::SelfRestart; a stop signal received meanwhile is left to its orderly stop instead). True
// when the action was started; otherwise the databases are reopened, the failure goes to the warning log
// and the operator log, and the caller tells the operator. In log-only mode the reboot is the program's
// restart.
bool RebootAfterFlush(ParameterManager *params, OperatorLog *log);
bool PowerOffAfterFlush(ParameterManager *params, OperatorLog *log);
bool RestartAfterFlush(ParameterManager *params, OperatorLog *log);

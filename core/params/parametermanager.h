// Owner of the live and working system-parameter records and of the two stores behind them: PARAM.db
// (connection "dbIn") and SN.db (connection "dbT"), repaired from the factory set when unusable.
#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

#include "core/params/paramrepairnote.h"
#include "core/params/sysparam.h"

class ParameterManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ParamConnection = "dbIn";
    static constexpr const char *SerialConnection = "dbT";
    static constexpr const char *ParamFile = "PARAM.db";
    static constexpr const char *SerialFile = "SN.db";
    static constexpr const char *FactoryFolder = "./paraGroup/default/";

    // The one manager of the process, created on first use (no connection open until Load).
    static ParameterManager *instance();

    // Tests create their own manager; the process uses instance(). Removes its connections when destroyed.
    explicit ParameterManager(QObject *parent = nullptr);
    ~ParameterManager() override;

    // Open, then the live record from PARAM.db and the camera serials from SN.db; the working record
    // keeps the constructor values. False when a store or a statement failed (the record is usable anyway).
    bool Load();

    // Opens "dbIn" and "dbT". A missing PARAM.db, and a SN.db that is missing or opens without table
    // sysparam (that one set aside with its journal), is replaced by the factory copy and the machine is
    // rebooted (in log-only mode the program restarts in place); without a usable factory copy the file is
    // created from the record's defaults (logged as an error) and start-up goes on. A PARAM.db with damaged
    // pages or indexes, or one that is truncated, empty or without table sysparam, is repaired and start-up goes on: a
    // new file is built beside it from the factory copy (or the defaults) and every row that can still be
    // read of it, flushed to the disk, the old one kept under its time, the repair noted on disk for the
    // operator (RepairsToTell), and only then the new file renamed into place. A repair cut off part way is
    // made again by the next start. Something else than a file in the place of PARAM.db is left as it is.
    // When PARAM.db cannot give the record (ParamProblem), the record keeps the built-in defaults and
    // start-up holds the machine.
    bool Open();

    // Closes "dbIn" (before a reboot, power off, group switch or update); nothing reopens it.
    void Close();

    SysParam *LiveParam() { return &live_; }
    SysParam *EditParam() { return &edit_; }

    // A new query on PARAM.db (table sysparam and the camera tables).
    QSqlQuery ParamQuery() const;
    // A new query on SN.db.
    QSqlQuery SerialQuery() const;

    // True when `file` exists and holds table sysparam, once SQLite has rolled back what a crash left
    // half written.
    static bool StoreUsable(const QString &file);

    // SQLite's first complaint about the pages or indexes of `file` ("database disk image is malformed",
    // "row 2 missing from index ...", ...); empty when its check finds none.
    static QString DamageOf(const QString &file);

    // The note of the repairs of PARAM.db that the operator was not told of yet (ParamRepairNote): the
    // names the damaged or unusable files were kept under, one a line. It names only files that exist:
    // a repair that fails takes its name out again.
    static constexpr const char *RepairNote = "PARAM.db.repairs";
    // Those names (the files that still exist), for the operator's screen and log: every start tells them
    // until RepairsTold.
    static QStringList RepairsToTell();
    // The operator was told: the note goes.
    static void RepairsTold();

    // The noted repairs that recovered nothing of what the damaged file held (ParamRepairNote::Entry::lost:
    // the system parameters, or the areas of a camera whose templates are stored) while PARAM.db is still
    // the file such a repair made: start-up then holds the machine as for an unusable PARAM.db. A PARAM.db
    // put in its place since (a parameter group restored, the factory set installed) ends the loss.
    static QList<ParamRepairNote::Entry> RecordLost();
    // The operator confirmed the factory set or taught the areas again: no loss holds the machine any more.
    static void LossReleased();
    // "<device>:<inode>" of `file`; empty when there is none.
    static QString FileIdentity(const QString &file);

    // What keeps PARAM.db from giving the record this run (set by Open).
    enum class ParamFailure {
        None,              // the record comes from PARAM.db
        NotAFile,          // something else (a folder) stands in its place; left as it is
        RepairNotWritten,  // damaged, and the repaired copy could not be written (read-only or full disk)
        DamagedNotKept,    // damaged, and it could not be kept aside for the repaired copy to take its place
        NotOpened,         // it does not open
    };
    ParamFailure ParamProblem() const { return problem_; }
    // The failure of the manager whose Open ran last and that still exists (the process's own one at
    // start-up), with the reason for the log in *detail.
    static ParamFailure LastOpenProblem(QString *detail = nullptr);

    // Called before each file operation of a repair of PARAM.db that the repair makes itself (copy, flush,
    // link, rename, removal, the note); tests end the process there. By default nothing.
    void SetFileStep(std::function<void()> step) { fileStep_ = std::move(step); }

private:
    enum class Store { Param, Serial };
    bool RepairStore(Store store);
    // Makes PARAM.db anew from the factory copy (or the built-in defaults) with every row that can still
    // be read of it, keeping the old file aside; `problem` says what is wrong with it.
    ParamFailure RepairParam(const QString &problem);
    void Step() const;
    bool OpenConnection(const char *connection, const char *file);

    SysParam live_;
    SysParam edit_;
    std::function<void()> fileStep_;
    ParamFailure problem_ = ParamFailure::None;
    QString problemDetail_;
};

// Owner of the live and working system-parameter records and of the two stores behind them: PARAM.db
// (connection "dbIn") and SN.db (connection "dbT"), repaired from the factory set when unusable.
#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QStringList>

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

    // Opens "dbIn" and "dbT". A PARAM.db or SN.db that is missing, or that opens without table sysparam,
    // is set aside (with its journal) and replaced by the factory copy, and the machine is rebooted (in
    // log-only mode the program restarts in place); without a usable factory copy the file is created
    // from the record's defaults (logged as an error) and start-up goes on. A PARAM.db with damaged pages
    // is set aside with its time and made anew from the factory copy and every row that can still be
    // read of it; start-up goes on (TakeSetAside).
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

    // SQLite's first complaint about the pages of `file` ("database disk image is malformed", ...); empty
    // when its check finds none.
    static QString DamageOf(const QString &file);

    // The names damaged PARAM.db files were moved to (with their time) since the last call, for the
    // operator's screen and log.
    static QStringList TakeSetAside();

private:
    enum class Store { Param, Serial };
    bool RepairStore(Store store);
    // Sets a damaged `file` aside and makes it anew from the factory copy (or the built-in defaults),
    // with every row that can still be read of the damaged one.
    bool ReplaceDamaged(const QString &file, const QString &damage);
    bool OpenConnection(const char *connection, const char *file);

    SysParam live_;
    SysParam edit_;
};

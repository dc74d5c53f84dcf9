// The result database file ResStatistics.db: its name, its two tables and the counter rows, shared by every
// connection that opens it so that a file made by any first open always carries both tables.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

class ResultDatabase
{
public:
    // "ResStatistics.db", relative to the working folder.
    static QString FileName();
    // "./ResStatistics": one database per finished day.
    static QString DayFolder();

    // Creates res_report and resstatistics when missing; false (with a WARNING) when a statement fails.
    // `error` (may be null) receives the failure.
    static bool EnsureTables(QSqlDatabase db, QSqlError *error = nullptr);

    // Inserts every missing counter row (C0_D0 .. C8_D8) with zero counts, in one transaction.
    static bool EnsureCounterRows(QSqlDatabase db);

    // "C%1_D%2": camera 0..7 or 8 (all cameras), position 0..7 or 8 (all positions).
    static QString CounterName(int camera, int position);

    // Rows waiting for the database, in memory, at most: beyond it new rows are dropped (and counted).
    static constexpr int MaxQueuedRows = 20000;

    // When `error` says the file is no database any more, moves it aside (WARNING) so the next open starts
    // a new one, and keeps the new name for the operator log; true when it was moved. `db` is closed.
    static bool SetAsideIfDamaged(QSqlDatabase db, const QSqlError &error);
    // The names damaged files were moved to since the last call.
    static QStringList TakeSetAside();
    // Anything else than a regular file in the place of the result database (a symbolic link, also one
    // leading nowhere, a folder) is never opened through: it is moved aside (WARNING) and its new name
    // kept for the operator log (TakeSetAside), so the next open starts a new file. False while it
    // stands there (it could not be moved): the file must not be opened then. *setAside (when given)
    // tells whether something was moved aside. Safe on any thread.
    static bool OwnFile(bool *setAside = nullptr);

    // Takes the connection `name` when registered, else adds a QSQLITE connection of that name, and points
    // it at the result database file (closing it first when it is open on another file).
    static QSqlDatabase Connection(const QString &name);
};

// An SQLite file on disk together with its journal files ("-journal", "-wal", "-shm"): moved and removed
// as one, so a journal never stays beside a file it does not belong to, and damaged files are set aside.
#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>

class DatabaseFile
{
public:
    // The journal suffixes SQLite may leave beside a database.
    static QStringList JournalSuffixes();

    // Renames `from` to `to`, each journal of `from` with it (replacing journals left beside `to`).
    // False, with nothing moved, when the file itself cannot be renamed.
    static bool Move(const QString &from, const QString &to);
    // Deletes the journals beside `file`.
    static void RemoveJournals(const QString &file);

    // True for the errors of a file that holds no usable database ("file is not a database", "database
    // disk image is malformed"): such a file never takes a row again.
    static bool IsDamage(const QSqlError &error);

    // Moves a damaged `file` and its journals to "<file>.damaged-<yyyyMMdd-hhmmss>" (a free name) with a
    // WARNING naming `reason`; returns the new name, empty when the file could not be moved.
    static QString SetAside(const QString &file, const QString &reason);
};

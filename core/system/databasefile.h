// An SQLite file on disk together with its journal files ("-journal", "-wal", "-shm"): moved and removed
// as one, so a journal never stays beside a file it does not belong to, and damaged files are set aside.
#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>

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
    // That free name beside `file`.
    static QString AsideName(const QString &file);

    // Why `file` is no database file of the working folder's own although something stands in its place:
    // a symbolic link (with its target, also one that leads nowhere), a folder, a FIFO or another special
    // file; empty when a regular file or nothing is there. SQLite would follow a link wherever it leads.
    static QString NotAFile(const QString &file);
    // Moves what stands at `file` (not what a link leads to) and its journals to AsideName(file), with a
    // WARNING naming `why` (NotAFile's reason); returns the new name, empty (with a WARNING) when it
    // could not be moved.
    static QString SetAsideEntry(const QString &file, const QString &why);
    // How SetAsideEntry moves an entry: rename(2) by default; tests stand in a disk that refuses it.
    using EntryRename = std::function<bool(const QString &from, const QString &to)>;
    static void SetEntryRename(EntryRename rename);

    // Keeps `file` and its journals under the name `to` as well (a hard link, or where the file system
    // has none a copy flushed to the disk); `file` stays. False, with a WARNING, when the file itself
    // could not be kept.
    static bool KeepAs(const QString &file, const QString &to);
    // Replaces `to` by `from` in one rename (the journals of `to` must be gone). False, with a WARNING,
    // when the rename failed.
    static bool Replace(const QString &from, const QString &to);
    // Flushes the content of `file`, or the entries of `folder` (new names, renames), to the disk. False,
    // with a WARNING, when that fails.
    static bool SyncFile(const QString &file);
    static bool SyncFolder(const QString &folder);
    // True when both names lead to one file.
    static bool SameFile(const QString &a, const QString &b);
};

// Moving, removing and setting aside SQLite files with their journals.
#include "core/system/databasefile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include "core/system/statefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// SQLite's own result codes for a file that is not, or no longer, a database.
const QString NotADatabase = QStringLiteral("26");
const QString Corrupt = QStringLiteral("11");
}  // namespace

// SQLite finds these files by the database name plus suffix, so they have to move or go together
// with the database.
QStringList DatabaseFile::JournalSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

// Refuses when to exists, as QFile::rename does not overwrite. Once the database has moved the
// result is true, even if a journal could not follow.
bool DatabaseFile::Move(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    for (const QString &suffix : JournalSuffixes()) {
        // A leftover journal at the new name could be applied to the moved database.
        QFile::remove(to + suffix);
        if (QFile::exists(from + suffix) && !QFile::rename(from + suffix, to + suffix)) {
            // Left here it would be taken for the journal of the next file of this name.
            qWarning().noquote() << "cannot move" << from + suffix << "with its database; removing it";
            QFile::remove(from + suffix);
        }
    }
    return true;
}

void DatabaseFile::RemoveJournals(const QString &file)
{
    for (const QString &suffix : JournalSuffixes()) {
        if (QFile::exists(file + suffix) && !QFile::remove(file + suffix))
            qWarning().noquote() << "cannot remove" << file + suffix;
    }
}

bool DatabaseFile::IsDamage(const QSqlError &error)
{
    // The driver gives the code as text, hence the comparison with strings; a locked file or a
    // full disk has other codes and does not count as damage.
    return error.nativeErrorCode() == NotADatabase || error.nativeErrorCode() == Corrupt;
}

QString DatabaseFile::AsideName(const QString &file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(file, stamp);
    // Two files set aside within one second get the same stamp; the second then ends in -1, the
    // next in -2.
    for (int n = 1; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(file, stamp).arg(n);
    return aside;
}

// Keeps a second name for the database and its journals. A hard link costs no copying but shares
// the data, so a write into file shows under to as well until one of the names is replaced. The
// result depends on the database alone; a journal that cannot be kept is just logged.
bool DatabaseFile::KeepAs(const QString &file, const QString &to)
{
    const auto keep = [](const QString &from, const QString &name) {
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(name).constData()) == 0)
            return true;
        // Saved because the copy below can change errno.
        const int linkError = errno;
        // A copy counts once it is flushed to the disk, not while it may still be in the cache.
        if (QFile::copy(from, name) && SyncFile(name))
            return true;
        qWarning().noquote() << "cannot keep" << from << "as" << name << ":" << std::strerror(linkError);
        QFile::remove(name);
        return false;
    };
    if (!keep(file, to))
        return false;
    for (const QString &suffix : JournalSuffixes()) {
        QFile::remove(to + suffix);
        if (QFile::exists(file + suffix))
            keep(file + suffix, to + suffix);
    }
    return true;
}

// Unlike Move, this overwrites to in one step and leaves journals alone, so the caller has to deal
// with those of both names.
bool DatabaseFile::Replace(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    qWarning().noquote() << "cannot rename" << from << "to" << to << ":" << std::strerror(errno);
    return false;
}

bool DatabaseFile::SyncFile(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Read before close, which can change it.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        qWarning().noquote() << "cannot flush" << file << "to the disk:" << std::strerror(error);
    return synced;
}

// A rename or a new file is an entry in its folder, so flushing the file alone does not secure it
// against a power loss; the folder needs its own flush.
bool DatabaseFile::SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        qWarning().noquote() << "cannot flush the folder" << folder << "to the disk:" << std::strerror(error);
    return synced;
}

// An inode number is unique within one device, so both are compared. stat follows links, so a link
// and its target are the same file; a missing file gives false.
bool DatabaseFile::SameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// An empty result means that the move failed; OperatorLog then starts no new file.
QString DatabaseFile::SetAside(const QString &file, const QString &reason)
{
    const QString aside = AsideName(file);
    if (!Move(file, aside)) {
        qWarning().noquote() << file << "is damaged (" << reason << ") and cannot be moved aside";
        return QString();
    }
    qWarning().noquote() << file << "is damaged (" << reason << "); moved aside to" << aside
                         << "and a new one started";
    return aside;
}

QString DatabaseFile::NotAFile(const QString &file)
{
    return StateFileNotAFile(file);
}

namespace {
DatabaseFile::EntryRename &EntryRenamer()
{
    static DatabaseFile::EntryRename rename;
    return rename;
}
}  // namespace

void DatabaseFile::SetEntryRename(EntryRename rename)
{
    EntryRenamer() = std::move(rename);
}

QString DatabaseFile::SetAsideEntry(const QString &file, const QString &why)
{
    const QString aside = AsideName(file);
    // rename() moves the entry itself: a link goes as a link, never what it leads to.
    errno = 0;
    const bool moved = EntryRenamer() ? EntryRenamer()(file, aside)
                                      : std::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) == 0;
    if (!moved) {
        // errno was cleared before the call, so a replacement function that fails without setting
        // it is reported as refused.
        qWarning().noquote() << why << "; not opened through it, and it cannot be moved aside:"
                             << (errno ? std::strerror(errno) : "refused");
        return QString();
    }
    for (const QString &suffix : JournalSuffixes()) {
        const QFileInfo journal(file + suffix);
        // exists follows a link and is false when its target is missing; isSymLink catches that
        // case, so a dangling link moves too.
        if ((journal.exists() || journal.isSymLink())
            && std::rename(QFile::encodeName(file + suffix).constData(), QFile::encodeName(aside + suffix).constData()) != 0) {
            qWarning().noquote() << "cannot move" << file + suffix << "with it; removing it";
            QFile::remove(file + suffix);
        }
    }
    qWarning().noquote() << why << "; not opened through it: moved aside to" << aside << "and a new one started";
    return aside;
}

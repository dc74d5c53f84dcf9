// Moving, removing and setting aside SQLite files with their journals.
#include "core/system/databasefile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>

namespace {
// SQLite's own result codes for a file that is not, or no longer, a database.
const QString NotADatabase = QStringLiteral("26");
const QString Corrupt = QStringLiteral("11");
}  // namespace

QStringList DatabaseFile::JournalSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

bool DatabaseFile::Move(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    for (const QString &suffix : JournalSuffixes()) {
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
    return error.nativeErrorCode() == NotADatabase || error.nativeErrorCode() == Corrupt;
}

QString DatabaseFile::SetAside(const QString &file, const QString &reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(file, stamp);
    for (int n = 1; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(file, stamp).arg(n);
    if (!Move(file, aside)) {
        qWarning().noquote() << file << "is damaged (" << reason << ") and cannot be moved aside";
        return QString();
    }
    qWarning().noquote() << file << "is damaged (" << reason << "); moved aside to" << aside
                         << "and a new one started";
    return aside;
}

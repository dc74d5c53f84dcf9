// Day list and day files of the operator log viewer.
#include "settings/dialog/recorddays.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Lists the log days, turns a stored day's name into its file path and opens that file for
// reading. The stored names List returns are what DayFile takes back, and the empty path DayFile
// gives for a bad or absent day fails in OpenReadOnly, so a caller can chain the two with one
// check. No state is kept but the named SQL connection, which every open reuses.
QStringList RecordDays::List(const QString &folder, const QDate &today)
{
    return List(folder, today.toString(QStringLiteral("yyyy-MM-dd")));
}

QStringList RecordDays::List(const QString &folder, const QString &today)
{
    QStringList days{today};
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (int i = files.size() - 1; i >= 0; --i) {
        QString name = files.at(i);
        days << name.remove(QStringLiteral(".db"));
    }
    return days;
}

QString RecordDays::DayFile(const QString &folder, const QString &day)
{
    // Separators and a leading dot are refused so that a name such as "../x" cannot lead out of
    // the folder.
    if (day.isEmpty() || day.contains(QLatin1Char('/')) || day.contains(QLatin1Char('\\')) || day.startsWith(QLatin1Char('.')))
        return QString();
    const QFileInfo info(QDir(folder).absoluteFilePath(day + QStringLiteral(".db")));
    return info.isFile() ? info.absoluteFilePath() : QString();
}

bool RecordDays::OpenReadOnly(const QString &connection, const QString &file, QString *error)
{
    QSqlDatabase db = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.close();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        *error = QStringLiteral("missing file");
        return false;
    }
    // Read-only: a missing file is never created, and nothing is written back.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(file);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery probe(db);
    // SQLite can open a file without reading it, so only a query shows whether it is a database
    // with the table RECORD.
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM RECORD"))) {
        *error = probe.lastError().text();
        db.close();
        return false;
    }
    return true;
}

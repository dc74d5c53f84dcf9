// Test helpers for sysparam files, on a connection of their own.
#include "sysparamfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Writes and reads a two-column name/value table through one named connection that lives for a
// single call. In both functions the handle sits in an inner block, so it is gone before
// removeDatabase drops the connection.
const QString Connection = QStringLiteral("testSysparamFile");
}

bool WriteSysparamFile(const QString &file, const SysparamRows &rows)
{
    // CREATE TABLE would fail on a file that already has the table.
    QFile::remove(file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("CREATE TABLE sysparam (name TEXT, value TEXT)"));
            for (const auto &row : rows) {
                query.prepare(QStringLiteral("INSERT INTO sysparam (name, value) VALUES (?, ?)"));
                query.addBindValue(row.first);
                query.addBindValue(row.second);
                // The insert stands before `&& ok` so that it runs even after an earlier failure;
                // one bad row makes the result false but the others are still written.
                ok = query.exec() && ok;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(Connection);
    return ok;
}

QMap<QString, QString> ReadSysparamFile(const QString &file)
{
    QMap<QString, QString> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(file);
        // Read-only also keeps SQLite from creating an empty file when `file` is missing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT name, value FROM sysparam"))) {
                while (query.next())
                    rows.insert(query.value(0).toString(), query.value(1).toString());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(Connection);
    return rows;
}

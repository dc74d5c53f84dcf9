// Test-side SQLite reads on a private connection.
#include "sqliteprobe.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace {
// Opens a test's SQLite file on a short-lived named connection, does one piece of work and drops
// the connection again. Rows and Exec pass their work to WithDatabase as a lambda, and Tables is a
// query through Rows. They share one connection name, so such work must not call back into them.
// LeaveHotJournal uses a connection name of its own, because it has to copy files while its
// transaction is still open.
const QString ProbeConnection = QStringLiteral("testProbe");

template <typename F>
auto WithDatabase(const QString &path, F work) -> decltype(work(std::declval<QSqlDatabase &>()))
{
    // Value-initialised, so a file that cannot be opened yields an empty list from Rows and false
    // from Exec.
    decltype(work(std::declval<QSqlDatabase &>())) result{};
    {
        // The inner block destroys the handle before removeDatabase, which Qt requires: a
        // connection removed while a handle still refers to it is reported as in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ProbeConnection);
        db.setDatabaseName(path);
        if (db.open()) {
            result = work(db);
            db.close();
        } else {
            qWarning() << "probe cannot open" << path << db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(ProbeConnection);
    return result;
}
}  // namespace

namespace SqliteProbe {

QStringList Tables(const QString &path)
{
    QStringList tables;
    for (const QVariantList &row : Rows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                             "ORDER BY name")))
        tables << row.value(0).toString();
    return tables;
}

QList<QVariantList> Rows(const QString &path, const QString &sql, const QVariantList &values)
{
    return WithDatabase(path, [&](QSqlDatabase &db) {
        QList<QVariantList> rows;
        QSqlQuery query(db);
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec()) {
            qWarning() << "probe query failed:" << sql << query.lastError().text();
            return rows;
        }
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            rows << row;
        }
        return rows;
    });
}

bool Exec(const QString &path, const QString &sql)
{
    return WithDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            qWarning() << "probe statement failed:" << sql << query.lastError().text();
            return false;
        }
        return true;
    });
}

}  // namespace SqliteProbe

bool SqliteProbe::LeaveHotJournal(const QString &path, const QString &sql)
{
    // The write runs on a copy; file and journal are copied while its transaction is open, as a power cut
    // would leave them.
    const QString live = path + QStringLiteral(".live");
    // QFile::copy does not overwrite, so leftovers of an interrupted run would make the copy below
    // fail.
    QFile::remove(live);
    QFile::remove(live + QStringLiteral("-journal"));
    if (!QFile::copy(path, live))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hotJournal"));
        db.setDatabaseName(live);
        if (db.open()) {
            QSqlQuery query(db);
            // A one-page cache spills the transaction's pages into the file before it commits.
            ok = query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && query.exec(QStringLiteral("PRAGMA cache_size=1"))
                && query.exec(QStringLiteral("BEGIN IMMEDIATE")) && query.exec(sql)
                && query.exec(QStringLiteral("CREATE TABLE crash_filler (x BLOB)"))
                && query.exec(QStringLiteral("INSERT INTO crash_filler VALUES (zeroblob(262144))"));
            // The chain stops at its first failing statement, so lastError belongs to that one.
            if (!ok)
                qWarning() << "cannot begin the torn write:" << query.lastError().text();
            const QString journal = live + QStringLiteral("-journal");
            // Without a journal on disk there would be nothing for SQLite to roll back when `path`
            // is next opened.
            ok = ok && QFile::exists(journal);
            // The target and its journal go first, again because QFile::copy refuses an existing
            // file.
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
            ok = ok && QFile::copy(live, path) && QFile::copy(journal, path + QStringLiteral("-journal"));
            // Must come after both copies: the rollback restores the live file and, in DELETE
            // mode, removes its journal.
            query.exec(QStringLiteral("ROLLBACK"));
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hotJournal"));
    QFile::remove(live);
    QFile::remove(live + QStringLiteral("-journal"));
    return ok;
}

// Schema of ResStatistics.db and the shared connection set-up.
#include "results/resultdatabase.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include "core/system/databasefile.h"
#include "core/system/globals.h"

namespace {
const char *const CreateResReport =
    "CREATE TABLE IF NOT EXISTS res_report ("
    "idx INTEGER PRIMARY KEY, "
    "roundstart VARCHAR(32) NOT NULL, "
    "detectstart VARCHAR(32) NOT NULL, "
    "idx_camera INT NOT NULL, "
    "idx_detect INT NOT NULL, "
    "roi_detail TEXT NOT NULL, "
    "roi_result TEXT NOT NULL, "
    "result tinyint NOT NULL, "
    "description TEXT)";

const char *const CreateResStatistics =
    "CREATE TABLE IF NOT EXISTS resstatistics (name TEXT PRIMARY KEY, value1 TEXT, value2 TEXT)";

QMutex setAsideMutex;
QStringList setAsideNames;

QString ZeroCounts()
{
    QString text;
    for (int h = 0; h < 24; ++h)
        text += QStringLiteral("0 ");
    return text;
}
}  // namespace

QString ResultDatabase::FileName() { return QStringLiteral("ResStatistics.db"); }

QString ResultDatabase::DayFolder() { return QStringLiteral("./ResStatistics"); }

bool ResultDatabase::EnsureTables(QSqlDatabase db, QSqlError *error)
{
    QSqlQuery query(db);
    for (const char *statement : {CreateResReport, CreateResStatistics}) {
        if (!query.exec(QString::fromLatin1(statement))) {
            qWarning() << "cannot create table in" << db.databaseName() << ":" << query.lastError().text();
            if (error)
                *error = query.lastError();
            return false;
        }
    }
    return true;
}

bool ResultDatabase::EnsureCounterRows(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM resstatistics")) && query.next()
        && query.value(0).toInt() >= (MaxCameras + 1) * (MaxPositions + 1))
        return true;
    query.finish();
    if (!db.transaction()) {
        qWarning() << "cannot start counter rows in" << db.databaseName() << ":" << db.lastError().text();
        return false;
    }
    const QString zeros = ZeroCounts();
    query.prepare(QStringLiteral("INSERT INTO resstatistics (name, value1, value2) "
                                 "SELECT :name, :ok, :ng WHERE NOT EXISTS "
                                 "(SELECT 1 FROM resstatistics WHERE name = :same)"));
    for (int c = 0; c <= MaxCameras; ++c) {
        for (int d = 0; d <= MaxPositions; ++d) {
            const QString name = CounterName(c, d);
            query.bindValue(QStringLiteral(":name"), name);
            query.bindValue(QStringLiteral(":ok"), zeros);
            query.bindValue(QStringLiteral(":ng"), zeros);
            query.bindValue(QStringLiteral(":same"), name);
            if (!query.exec()) {
                qWarning() << "cannot insert counter row" << name << "in" << db.databaseName() << ":"
                           << query.lastError().text();
                query.finish();
                db.rollback();
                return false;
            }
        }
    }
    query.finish();
    if (!db.commit()) {
        qWarning() << "cannot commit counter rows in" << db.databaseName() << ":" << db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QString ResultDatabase::CounterName(int camera, int position)
{
    static const QVector<QString> names = [] {
        QVector<QString> all;
        for (int c = 0; c <= MaxCameras; ++c)
            for (int d = 0; d <= MaxPositions; ++d)
                all.append(QStringLiteral("C%1_D%2").arg(c).arg(d));
        return all;
    }();
    if (camera >= 0 && camera <= MaxCameras && position >= 0 && position <= MaxPositions)
        return names[camera * (MaxPositions + 1) + position];
    return QStringLiteral("C%1_D%2").arg(camera).arg(position);
}

bool ResultDatabase::SetAsideIfDamaged(QSqlDatabase db, const QSqlError &error)
{
    if (!DatabaseFile::IsDamage(error))
        return false;
    db.close();
    const QString aside = DatabaseFile::SetAside(FileName(), error.text());
    if (aside.isEmpty())
        return false;
    QMutexLocker lock(&setAsideMutex);
    setAsideNames.append(aside);
    return true;
}

bool ResultDatabase::OwnFile(bool *setAside)
{
    if (setAside)
        *setAside = false;
    QMutexLocker lock(&setAsideMutex);
    const QString why = DatabaseFile::NotAFile(FileName());
    if (why.isEmpty())
        return true;
    const QString aside = DatabaseFile::SetAsideEntry(FileName(), why);
    if (aside.isEmpty())
        return false;
    setAsideNames.append(aside);
    if (setAside)
        *setAside = true;
    return true;
}

QStringList ResultDatabase::TakeSetAside()
{
    QMutexLocker lock(&setAsideMutex);
    QStringList names;
    names.swap(setAsideNames);
    return names;
}

QSqlDatabase ResultDatabase::Connection(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (db.isOpen() && db.databaseName() != FileName())
        db.close();
    db.setDatabaseName(FileName());
    return db;
}

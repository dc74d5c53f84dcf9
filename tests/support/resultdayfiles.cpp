// Result databases written directly for the readers.
#include "resultdayfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "results/resultdatabase.h"

namespace ResultDayFiles {
// Builds result records and stores them in an SQLite file through a connection of its own. Cycle()
// makes one record in memory, and Write() turns each record into a row with MakeResultRow() and
// inserts them all in one transaction.
ResultRecord Cycle(const QDateTime &roundStart, int camera, int detect, const QList<int> &verdicts, int temperature)
{
    ResultRecord r;
    r.roundStart = roundStart;
    r.detectStart = roundStart.addMSecs(700);
    r.camera = camera;
    r.detect = detect;
    r.roiResults = verdicts;
    // One detail entry per verdict keeps both lists the same length.
    for (int i = 0; i < verdicts.size(); ++i)
        r.roiDetails << QList<int>{9, temperature, 80, 120, 90};
    // A single 0 makes the whole cycle 0: {1, 0, 1} gives 0, while {1, 1} and an empty list give
    // 1.
    r.result = verdicts.contains(0) ? 0 : 1;
    return r;
}

bool Write(const QString &file, const QList<ResultRecord> &records)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A unique name keeps this connection from replacing another one in the process.
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        // The inner block ends the life of `db` and `query` before removeDatabase(), which warns
        // about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open() && ResultDatabase::EnsureTables(db) && db.transaction();
        QSqlQuery query(db);
        ok = ok && query.prepare(QStringLiteral(
                       "INSERT INTO res_report (roundstart, detectstart, idx_camera, idx_detect, roi_detail, "
                       "roi_result, result, description) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const ResultRecord &record : records) {
            if (!ok)
                break;
            const ResultRow row = MakeResultRow(record);
            // Values are bound by position, so this order must follow the column list above.
            query.addBindValue(row.roundStart);
            query.addBindValue(row.detectStart);
            query.addBindValue(row.camera);
            query.addBindValue(row.detect);
            query.addBindValue(row.roiDetail);
            query.addBindValue(row.roiResult);
            query.addBindValue(row.result);
            query.addBindValue(row.description);
            ok = query.exec();
        }
        query.finish();
        // Reached with `ok` false, the commit is skipped and closing the database drops the rows
        // inserted so far.
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
}  // namespace ResultDayFiles

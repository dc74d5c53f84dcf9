// Range reads over the result day files.
#include "results/resultsearch.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "results/resultdatabase.h"
#include "results/resultrecord.h"
#include "results/temperaturechartdata.h"

namespace ResultSearch {
namespace {
QJsonArray ParseArray(const QString &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isArray();
    return doc.array();
}

QString TimeText(const QDateTime &time)
{
    return time.toString(ResultTimeFormat());
}

// Reads one day file from `from` to `to`; false when the file could not be read.
bool ReadDay(QSqlDatabase &db, const QString &file, const ResultFilter &filter, const QDateTime &from,
             const QDateTime &to, const std::function<void(const QSqlQuery &)> &row, const StopCheck &stop,
             bool *stopped)
{
    db.setDatabaseName(file);
    if (!db.open()) {
        qWarning().noquote() << "result search: cannot open" << file << ":" << db.lastError().text()
                             << "- day skipped";
        return false;
    }
    const QString statement = BuildResultQuery(filter);
    bool ok = !statement.isEmpty();
    qint64 after = -1;
    while (ok) {
        if (stop && stop()) {
            *stopped = true;
            break;
        }
        QSqlQuery query(db);
        query.prepare(statement);
        query.bindValue(QStringLiteral(":after"), after);
        query.bindValue(QStringLiteral(":from"), TimeText(from));
        query.bindValue(QStringLiteral(":to"), TimeText(to));
        if (filter.camera >= 0)
            query.bindValue(QStringLiteral(":camera"), filter.camera);
        if (filter.detect >= 0)
            query.bindValue(QStringLiteral(":detect"), filter.detect);
        if (!query.exec()) {
            qWarning().noquote() << "result search: cannot read" << file << ":" << query.lastError().text()
                                 << "- day skipped";
            ok = false;
            break;
        }
        int rows = 0;
        while (query.next()) {
            ++rows;
            after = query.value(QStringLiteral("idx")).toLongLong();
            row(query);
        }
        // Ends this statement's read transaction before the next batch.
        query.finish();
        if (rows < RowsPerBatch)
            break;
    }
    db.close();
    return ok;
}
}  // namespace

QString BuildResultQuery(const ResultFilter &filter)
{
    if (filter.camera < -1 || filter.detect < -1)
        return QString();
    // The times are compared as texts of the stored form, to the millisecond, so the last second of a day
    // is not cut off.
    QString text = QStringLiteral("SELECT * FROM res_report WHERE idx > :after AND roundstart >= :from AND "
                                  "roundstart <= :to");
    if (filter.detect >= 0)
        text += QStringLiteral(" AND idx_detect = :detect");
    if (filter.camera >= 0)
        text += QStringLiteral(" AND idx_camera = :camera");
    return text + QStringLiteral(" ORDER BY idx LIMIT %1").arg(RowsPerBatch);
}

QString DayFile(const QDate &day, const QDate &today)
{
    if (day == today)
        return QStringLiteral("./") + ResultDatabase::FileName();
    return QStringLiteral("ResStatistics/%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

bool WalkDays(const ResultFilter &filter, const QDate &today, const std::function<void(const QSqlQuery &)> &row,
              const StopCheck &stop)
{
    if (!filter.start.isValid() || !filter.end.isValid())
        return true;
    // A connection belongs to the thread that opened it.
    const QString name = QStringLiteral("ResDBReader_%1").arg(quintptr(QThread::currentThreadId()));
    bool stopped = false;
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QDateTime cursor = filter.start;
        while (!stopped && cursor <= filter.end) {
            const QDate day = cursor.date();
            const QString file = DayFile(day, today);
            if (QFile::exists(file)) {
                const QDateTime dayEnd = day == filter.end.date() ? filter.end : QDateTime(day, QTime(23, 59, 59, 999));
                ReadDay(db, file, filter, cursor, dayEnd, row, stop, &stopped);
            }
            cursor = QDateTime(day.addDays(1), QTime(0, 0, 0, 0));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return !stopped;
}

bool ReadTemperatures(const ResultFilter &filter, const QDate &today, Series &series, const StopCheck &stop)
{
    return WalkDays(filter, today, [&](const QSqlQuery &query) {
        const int camera = query.value(QStringLiteral("idx_camera")).toInt();
        const int detect = query.value(QStringLiteral("idx_detect")).toInt();
        const QDateTime detectStart =
            QDateTime::fromString(query.value(QStringLiteral("detectstart")).toString(), ResultTimeFormat());
        bool ok = false;
        const QJsonArray details = ParseArray(query.value(QStringLiteral("roi_detail")).toString(), &ok);
        for (int i = 0; ok && i < details.size(); ++i) {
            if (filter.position != -1 && filter.position != i)
                continue;
            const QJsonArray element = details[i].toArray();
            if (element.size() < 2 || element[0].toInt() != 9)
                continue;
            series[TemperatureChartData::SeriesKey(camera, detect, i)].append(
                QPointF(double(detectStart.toSecsSinceEpoch()), element[1].toDouble()));
        }
    }, stop);
}

bool ReadResults(const ResultFilter &filter, const QDate &today, RoiResults &results, const StopCheck &stop)
{
    return WalkDays(filter, today, [&](const QSqlQuery &query) {
        const int camera = query.value(QStringLiteral("idx_camera")).toInt();
        const int detect = query.value(QStringLiteral("idx_detect")).toInt();
        const QString roundText = query.value(QStringLiteral("roundstart")).toString();
        const QDateTime detectStart =
            QDateTime::fromString(query.value(QStringLiteral("detectstart")).toString(), ResultTimeFormat());
        const QDateTime roundStart = QDateTime::fromString(roundText, ResultTimeFormat());
        bool ok = false;
        const QJsonArray verdicts = ParseArray(query.value(QStringLiteral("roi_result")).toString(), &ok);
        for (int j = 0; ok && j < verdicts.size(); ++j)
            results.insert(TemperatureChartData::RoiResultKey(roundText, camera, detect, j),
                           RoiResultEntry(verdicts[j].toInt(), detectStart, roundStart));
    }, stop);
}
}  // namespace ResultSearch

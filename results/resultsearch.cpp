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
             const QDateTime &to, const std::function<void(const Row &)> &row, const StopCheck &stop,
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
        // The batch is copied out and the statement finished before any row is worked on, so the read
        // transaction lasts only as long as SQLite takes to step through the batch.
        QVector<Row> batch;
        batch.reserve(RowsPerBatch);
        while (query.next()) {
            Row r;
            r.idx = query.value(0).toLongLong();
            r.roundStart = query.value(1).toString();
            r.detectStart = query.value(2).toString();
            r.camera = query.value(3).toInt();
            r.detect = query.value(4).toInt();
            r.roiDetail = query.value(5).toString();
            r.roiResult = query.value(6).toString();
            r.result = query.value(7).toInt();
            r.description = query.value(8).toString();
            batch.append(r);
        }
        query.finish();
        for (const Row &r : batch)
            row(r);
        if (batch.isEmpty())
            break;
        after = batch.last().idx;
        if (batch.size() < RowsPerBatch)
            break;
    }
    db.close();
    return ok;
}
}  // namespace

QDateTime ParseTime(const QString &text)
{
    // Fixed-width digits: much cheaper than a format parse, which a search does twice per row.
    static const int Digits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22};
    if (text.size() != 23 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':') ||
        text.at(19) != QLatin1Char('.'))
        return QDateTime();
    int v[17];
    for (int i = 0; i < 17; ++i) {
        const QChar c = text.at(Digits[i]);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QDateTime();
        v[i] = c.unicode() - '0';
    }
    const QDate date(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
    const QTime time(v[8] * 10 + v[9], v[10] * 10 + v[11], v[12] * 10 + v[13], v[14] * 100 + v[15] * 10 + v[16]);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

QString BuildResultQuery(const ResultFilter &filter)
{
    if (filter.camera < -1 || filter.detect < -1)
        return QString();
    // The times are compared as texts of the stored form, to the millisecond, so the last second of a day
    // is not cut off.
    QString text = QStringLiteral("SELECT idx, roundstart, detectstart, idx_camera, idx_detect, roi_detail, "
                                  "roi_result, result, description FROM res_report WHERE idx > :after AND roundstart >= :from AND "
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

bool WalkDays(const ResultFilter &filter, const QDate &today, const std::function<void(const Row &)> &row,
              const StopCheck &stop, QStringList *unreadable)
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
                if (!ReadDay(db, file, filter, cursor, dayEnd, row, stop, &stopped) && unreadable)
                    unreadable->append(file);
            }
            cursor = QDateTime(day.addDays(1), QTime(0, 0, 0, 0));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return !stopped;
}

bool ReadTemperatures(const ResultFilter &filter, const QDate &today, Series &series, const StopCheck &stop)
{
    return WalkDays(filter, today, [&](const Row &row) {
        const int camera = row.camera;
        const int detect = row.detect;
        const QDateTime detectStart = ParseTime(row.detectStart);
        bool ok = false;
        const QJsonArray details = ParseArray(row.roiDetail, &ok);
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
    return WalkDays(filter, today, [&](const Row &row) {
        const QDateTime detectStart = ParseTime(row.detectStart);
        const QDateTime roundStart = ParseTime(row.roundStart);
        bool ok = false;
        const QJsonArray verdicts = ParseArray(row.roiResult, &ok);
        for (int j = 0; ok && j < verdicts.size(); ++j)
            results.insert(TemperatureChartData::RoiResultKey(row.roundStart, row.camera, row.detect, j),
                           RoiResultEntry(verdicts[j].toInt(), detectStart, roundStart));
    }, stop);
}
}  // namespace ResultSearch

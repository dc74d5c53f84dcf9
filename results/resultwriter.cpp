// Writer thread of ResStatistics.db: ordered, retried, one transaction per batch.
#include "results/resultwriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "results/resultdatabase.h"

namespace {
// A null text binds as SQL NULL, which the NOT NULL columns refuse: such a row would block the queue.
QString NonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

void StopProcessWriter() { ResultWriter::instance()->Stop(); }
}  // namespace

ResultWriter *ResultWriter::instance()
{
    static ResultWriter *single = [] {
        auto *writer = new ResultWriter;
        writer->setObjectName(QStringLiteral("ResultWriter"));
        writer->start();
        // Rows still queued when the application ends are written first.
        qAddPostRoutine(StopProcessWriter);
        return writer;
    }();
    return single;
}

ResultWriter::ResultWriter() : QThread(nullptr) {}

ResultWriter::~ResultWriter()
{
    Stop();
}

void ResultWriter::AppendRows(const QList<ResultRow> &more)
{
    if (more.isEmpty())
        return;
    QMutexLocker lock(&queueMutex);
    const int room = qMax(0, ResultDatabase::MaxQueuedRows - rows.size() - inFlight);
    if (more.size() <= room) {
        rows.append(more);
    } else {
        if (dropped == 0)
            qWarning() << "result writer holds" << ResultDatabase::MaxQueuedRows
                       << "rows the database has not taken; newer rows are dropped";
        dropped += more.size() - room;
        rows.append(more.mid(0, room));
    }
    wake.wakeAll();
}

int ResultWriter::DroppedRows() const
{
    QMutexLocker lock(&queueMutex);
    return dropped;
}

void ResultWriter::SetCounterRows(const QList<CounterRow> &set)
{
    QMutexLocker lock(&queueMutex);
    counters = set;
    countersPending = true;
    ++counterGeneration;
    wake.wakeAll();
}

void ResultWriter::Drain()
{
    QMutexLocker lock(&queueMutex);
    if (!isRunning())
        return;
    const quint64 start = attempts;
    retryNow = true;
    wake.wakeAll();
    while (busy || !rows.isEmpty() || countersPending) {
        // A failed attempt made after the call ends the wait; the rows stay queued for the retry.
        if (!busy && lastFailed && attempts > start)
            break;
        idle.wait(&queueMutex);
    }
}

void ResultWriter::Stop()
{
    if (!isRunning())
        return;
    Drain();
    {
        QMutexLocker lock(&queueMutex);
        stopping = true;
        wake.wakeAll();
    }
    wait();
}

int ResultWriter::PendingRows() const
{
    QMutexLocker lock(&queueMutex);
    return rows.size() + inFlight;
}

bool ResultWriter::CountersPending() const
{
    QMutexLocker lock(&queueMutex);
    return countersPending;
}

bool ResultWriter::LastWriteFailed() const
{
    QMutexLocker lock(&queueMutex);
    return lastFailed;
}

void ResultWriter::SetRetryInterval(int ms)
{
    QMutexLocker lock(&queueMutex);
    retryMs = ms;
}

void ResultWriter::run()
{
    const QString name = QSqlDatabase::contains(QStringLiteral("ResInsertDB"))
        ? QStringLiteral("ResInsertDB_%1").arg(quintptr(this))
        : QStringLiteral("ResInsertDB");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QDeadlineTimer retryAt;
        for (;;) {
            QList<ResultRow> batchRows;
            QList<CounterRow> batchCounters;
            bool withCounters = false;
            quint64 generation = 0;
            {
                QMutexLocker lock(&queueMutex);
                for (;;) {
                    if (stopping)
                        break;
                    if (rows.isEmpty() && !countersPending) {
                        wake.wait(&queueMutex);
                        continue;
                    }
                    if (lastFailed && !retryNow && !retryAt.hasExpired()) {
                        wake.wait(&queueMutex, retryAt);
                        continue;
                    }
                    break;
                }
                if (stopping) {
                    if (!rows.isEmpty() || countersPending)
                        qWarning() << "result writer stops with" << rows.size() << "result rows"
                                   << (countersPending ? "and the hourly counters" : "") << "not written";
                    break;
                }
                retryNow = false;
                // Taken out rather than shared, so rows appended meanwhile never copy the backlog.
                batchRows.swap(rows);
                inFlight = batchRows.size();
                withCounters = countersPending;
                batchCounters = counters;
                generation = counterGeneration;
                busy = true;
            }

            bool rowsOk = true;
            bool countersOk = true;
            {
                QMutexLocker fileLock(&fileMutex);
                // Opened per batch on the file's name, so a rotated file is never written after its rename.
                db.setDatabaseName(ResultDatabase::FileName());
                bool setAside = false;
                const bool own = ResultDatabase::OwnFile(&setAside);
                if (setAside)
                    emit fileSetAside();
                if (!own) {
                    qWarning() << "result writer cannot open" << db.databaseName() << ": it is no file of its own";
                    rowsOk = countersOk = false;
                } else if (!db.open()) {
                    qWarning() << "result writer cannot open" << db.databaseName() << ":" << db.lastError().text();
                    rowsOk = countersOk = false;
                } else {
                    QSqlError error;
                    if (!ResultDatabase::EnsureTables(db, &error) && ResultDatabase::SetAsideIfDamaged(db, error)) {
                        emit fileSetAside();
                        if (db.open())
                            ResultDatabase::EnsureTables(db);
                    }
                    rowsOk = db.isOpen() && WriteRows(db, batchRows);
                    if (withCounters)
                        countersOk = db.isOpen() && WriteCounters(db, batchCounters);
                    db.close();
                }
            }

            QMutexLocker lock(&queueMutex);
            ++attempts;
            busy = false;
            inFlight = 0;
            if (!rowsOk) {
                // Back in front of the rows queued meanwhile, in their order.
                batchRows.append(rows);
                rows.swap(batchRows);
            }
            if (withCounters && countersOk && generation == counterGeneration)
                countersPending = false;
            lastFailed = !rowsOk || (withCounters && !countersOk);
            if (rowsOk && dropped > 0) {
                qWarning() << dropped << "result rows were dropped while the database took none";
                dropped = 0;
            }
            if (lastFailed) {
                qWarning() << "result writer keeps" << rows.size() << "result rows"
                           << (countersPending ? "and the hourly counters" : "") << "for a retry in" << retryMs
                           << "ms";
                retryAt = QDeadlineTimer(retryMs);
            }
            idle.wakeAll();
        }
    }
    QSqlDatabase::removeDatabase(name);
    QMutexLocker lock(&queueMutex);
    idle.wakeAll();
}

bool ResultWriter::WriteRows(QSqlDatabase db, const QList<ResultRow> &batch)
{
    if (batch.isEmpty())
        return true;
    if (!db.transaction()) {
        qWarning() << "cannot start writing result rows to" << db.databaseName() << ":" << db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    bool ok = query.prepare(QStringLiteral("INSERT INTO res_report (roundstart, detectstart, idx_camera, idx_detect, "
                                           "roi_detail, roi_result, result, description) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!ok)
        qWarning() << "cannot prepare the result row insert:" << query.lastError().text();
    for (int i = 0; ok && i < batch.size(); ++i) {
        const ResultRow &row = batch[i];
        query.bindValue(0, NonNull(row.roundStart));
        query.bindValue(1, NonNull(row.detectStart));
        query.bindValue(2, row.camera);
        query.bindValue(3, row.detect);
        query.bindValue(4, NonNull(row.roiDetail));
        query.bindValue(5, NonNull(row.roiResult));
        query.bindValue(6, row.result);
        query.bindValue(7, NonNull(row.description));
        if (!query.exec()) {
            qWarning() << "result row not written to" << db.databaseName() << ":" << query.lastError().text();
            ok = false;
        }
    }
    query.finish();
    if (ok && !db.commit()) {
        qWarning() << "result rows not committed to" << db.databaseName() << ":" << db.lastError().text();
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

bool ResultWriter::WriteCounters(QSqlDatabase db, const QList<CounterRow> &set)
{
    if (!db.transaction()) {
        qWarning() << "cannot start writing the hourly counters:" << db.lastError().text();
        return false;
    }
    QSqlQuery update(db);
    bool ok = update.prepare(QStringLiteral("UPDATE resstatistics SET value1 = ?, value2 = ? WHERE name = ?"));
    if (!ok)
        qWarning() << "cannot prepare the counter update:" << update.lastError().text();
    for (int i = 0; ok && i < set.size(); ++i) {
        const CounterRow &row = set[i];
        update.bindValue(0, row.okText);
        update.bindValue(1, row.ngText);
        update.bindValue(2, row.name);
        if (!update.exec()) {
            qWarning() << "cannot update counter row" << row.name << ":" << update.lastError().text();
            ok = false;
            break;
        }
        if (update.numRowsAffected() > 0)
            continue;
        // The row went missing: the count must not vanish with it.
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO resstatistics (name, value1, value2) VALUES (?, ?, ?)"));
        insert.bindValue(0, row.name);
        insert.bindValue(1, row.okText);
        insert.bindValue(2, row.ngText);
        if (!insert.exec()) {
            qWarning() << "cannot insert counter row" << row.name << ":" << insert.lastError().text();
            ok = false;
        }
    }
    update.finish();
    if (ok && !db.commit()) {
        qWarning() << "cannot commit the hourly counters:" << db.lastError().text();
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}

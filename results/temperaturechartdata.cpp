// Result recorder: row queue and flush, start-up read of today's rows, live series, regular recording.
#include "results/temperaturechartdata.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent>

#include <climits>

#include "results/resultclock.h"
#include "core/system/databasefile.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"

namespace {
const QString ReadConnection = QStringLiteral("ResDB");

QJsonArray ParseArray(const QString &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isArray();
    return doc.array();
}

// Today's verdicts are keyed by cycle start, so a position checked again in the same cycle meets its first
// verdict: an NG stays NG and an NG of the second check wins over an OK. The cycle then counts NG, as a
// search (which keeps both checks) counts it, live, after a restart and in a search alike.
void KeepVerdict(TemperatureChartData::RoiResults &results, const RoiVerdictKey &key, const RoiResultEntry &entry)
{
    auto it = results.find(key);
    if (it == results.end())
        results.insert(key, entry);
    else if (entry.verdict == 0 && it->verdict != 0)
        *it = entry;
}
}  // namespace

TemperatureChartData *TemperatureChartData::instance()
{
    static TemperatureChartData *single = new TemperatureChartData();
    return single;
}

TemperatureChartData::TemperatureChartData(QObject *parent)
    : QObject(parent), reader(new dataThread(this)), exporter(new ResultExporter(this))
{
    connect(reader, &QThread::finished, this, &TemperatureChartData::OnReaderFinished);
    connect(exporter, &ResultExporter::finished, this, [this] {
        exportBusy = false;
        emit exportFinish();
    });
}

TemperatureChartData::~TemperatureChartData()
{
    WaitForStartupRead();
    CancelRead();
    reader->wait();
}

void TemperatureChartData::Init()
{
    QSqlDatabase readDb = ResultDatabase::Connection(ReadConnection);
    databaseName = ResultDatabase::FileName();
    if (!ResultDatabase::OwnFile()) {
        qWarning() << "result database" << databaseName << "does not open: it is no file of its own - results stay in memory";
        return;
    }
    if (!readDb.open()) {
        qWarning() << "result database" << databaseName << "does not open:" << readDb.lastError().text()
                   << "- results stay in memory";
        return;
    }
    // The first open makes the file: it must carry its tables at once. A file that is no database is
    // moved aside and a new one made.
    QSqlError error;
    if (!ResultDatabase::EnsureTables(readDb, &error) && ResultDatabase::SetAsideIfDamaged(readDb, error)
        && readDb.open())
        ResultDatabase::EnsureTables(readDb);
    // The start-up read runs on a pool thread with a connection of its own.
    readDb.close();

    const QDate today = ResultClock::Now().date();
    filter.start = QDateTime(today, QTime(0, 0, 0, 0));
    filter.end = QDateTime(today, QTime(23, 59, 59, 999));
    BuildTodayBuckets();

    startupRead = QtConcurrent::run(QThreadPool::globalInstance(), [this] {
        ReadToday();
        if (startupReadHook)
            startupReadHook();
        insertsAllowed.store(true, std::memory_order_release);
        // Rows recorded during the read are written now, not only when the next row comes.
        QMetaObject::invokeMethod(this, [this] { FlushQueue(); }, Qt::QueuedConnection);
    });

    connect(&regularTimer, &QTimer::timeout, this, &TemperatureChartData::OnRegularTimer, Qt::UniqueConnection);
}

void TemperatureChartData::WaitForStartupRead()
{
    startupRead.waitForFinished();
}

void TemperatureChartData::ReadToday()
{
    // Named per thread: a connection belongs to the thread that opened it.
    const QString name = QStringLiteral("ResDBStartup_%1").arg(quintptr(QThread::currentThreadId()));
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ResultDatabase::FileName());
        if (!DatabaseFile::NotAFile(db.databaseName()).isEmpty()) {
            qWarning() << "start-up read:" << db.databaseName() << "is no file of its own; not read";
        } else if (!db.open()) {
            qWarning() << "start-up read: cannot open" << db.databaseName() << ":" << db.lastError().text();
        } else {
            const QDate today = ResultClock::Now().date();
            QSqlQuery query(db);
            // Compared as stored texts to the millisecond: a cycle in the last second of the day is read
            // back like any other, so a restart shows the figures the screen showed before it.
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT * FROM res_report WHERE roundstart >= :from AND roundstart <= :to"));
            query.bindValue(QStringLiteral(":from"), QDateTime(today, QTime(0, 0, 0, 0)).toString(ResultTimeFormat()));
            query.bindValue(QStringLiteral(":to"), QDateTime(today, QTime(23, 59, 59, 999)).toString(ResultTimeFormat()));
            if (!query.exec())
                qWarning() << "start-up read of" << db.databaseName() << "failed:" << query.lastError().text();
            while (query.next()) {
                const int camera = query.value(QStringLiteral("idx_camera")).toInt();
                const int detect = query.value(QStringLiteral("idx_detect")).toInt();
                const QString roundText = query.value(QStringLiteral("roundstart")).toString();
                const QDateTime detectStart =
                    QDateTime::fromString(query.value(QStringLiteral("detectstart")).toString(), ResultTimeFormat());
                const QDateTime roundStart = QDateTime::fromString(roundText, ResultTimeFormat());
                bool detailOk = false;
                bool resultOk = false;
                const QJsonArray details = ParseArray(query.value(QStringLiteral("roi_detail")).toString(), &detailOk);
                const QJsonArray results = ParseArray(query.value(QStringLiteral("roi_result")).toString(), &resultOk);

                QMutexLocker lock(&dataMutex);
                for (int i = 0; detailOk && i < details.size(); ++i) {
                    QVector<QPointF> &points = todaySeries[SeriesKey(camera, detect, i)];
                    const QJsonArray element = details[i].toArray();
                    if (element.size() >= 2 && element[0].toInt() == 9)
                        points.append(QPointF(double(detectStart.toSecsSinceEpoch()), element[1].toDouble()));
                }
                const bool counted = !IsNotCounted(query.value(QStringLiteral("description")).toString());
                for (int j = 0; counted && resultOk && j < results.size(); ++j)
                    KeepVerdict(todayRoiResults, RoiResultKey(roundText, camera, detect, j),
                                RoiResultEntry(results[j].toInt(), detectStart, roundStart));
            }
            qInfo() << "finish read";
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void TemperatureChartData::SetCurrentResult(const ResultRecord &record)
{
    currentResult = record;
}

void TemperatureChartData::InsertResult()
{
    if (!currentResult.counted) {
        InsertResult(QString());
        return;
    }
    currentResult.description = regularMark ? QStringLiteral("Regular recording") : QStringLiteral("");
    QueueCurrentResult();
}

void TemperatureChartData::QueueCurrentResult()
{
    // Until today's rows are read the rows wait here, within the same bound as the writer's queue.
    if (insertQueue.size() < ResultDatabase::MaxQueuedRows) {
        insertQueue.append(MakeResultRow(currentResult));
    } else if (droppedRows++ == 0) {
        qWarning() << "result rows waiting for the start-up read reached" << ResultDatabase::MaxQueuedRows
                   << "; newer rows are dropped";
    }
    if (!InsertsAllowed())
        return;
    FlushQueue();
}

void TemperatureChartData::InsertResult(const QString &description)
{
    const bool regular = regularMark;
    currentResult.description = description;
    if (!currentResult.counted)
        currentResult.description = description.isEmpty() ? NotCountedMark() : NotCountedMark() + QStringLiteral(": ") + description;
    QueueCurrentResult();
    // A row judged without measuring is no regular recording: the mark waits for the next row.
    regularMark = regular;
}

bool TemperatureChartData::FlushQueue()
{
    if (insertQueue.isEmpty() || !InsertsAllowed())
        return true;
    // The writer thread keeps the rows, in order, until the database has taken them.
    ResultWriter::instance()->AppendRows(insertQueue);
    insertQueue.clear();
    if (droppedRows > 0) {
        qWarning() << droppedRows << "result rows were dropped while waiting for the start-up read";
        droppedRows = 0;
    }
    currentResult.description = QStringLiteral("");
    regularMark = false;
    return true;
}

void TemperatureChartData::AppendTemperatureSamples()
{
    const ResultRecord &r = currentResult;
    if (r.roiDetails.isEmpty())
        return;
    const QString roundText = r.roundStart.toString(ResultTimeFormat());
    const double x = double(r.detectStart.toSecsSinceEpoch());
    QMutexLocker lock(&dataMutex);
    for (int i = 0; i < r.roiDetails.size() && i < r.roiResults.size(); ++i) {
        const QList<int> &element = r.roiDetails[i];
        if (element.size() >= 2 && element[0] == 9) {
            const QString key = SeriesKey(r.camera, r.detect, i);
            const QPointF point(x, double(element[1]));
            todaySeries[key].append(point);
            pendingSeries[key].append(point);
        }
        if (r.counted)
            KeepVerdict(todayRoiResults, RoiResultKey(roundText, r.camera, r.detect, i),
                        RoiResultEntry(r.roiResults[i], r.detectStart, r.roundStart));
    }
}

void TemperatureChartData::SetRegularInterval(int minutes)
{
    regularMinutes = minutes;
    if (minutes <= 0) {
        // A zero interval would fire on every pass of the event loop.
        regularTimer.stop();
        return;
    }
    const qint64 ms = qint64(minutes) * 60000;
    regularTimer.start(int(qMin<qint64>(ms, INT_MAX)));
}

TemperatureChartData::Series TemperatureChartData::GetTemperatureSeries()
{
    if (chartMode == 2)
        return searchSeries;
    QMutexLocker lock(&dataMutex);
    return todaySeries;
}

TemperatureChartData::Series TemperatureChartData::PendingSeries()
{
    QMutexLocker lock(&dataMutex);
    return pendingSeries;
}

void TemperatureChartData::ClearPendingSamples()
{
    QMutexLocker lock(&dataMutex);
    pendingSeries.clear();
}

void TemperatureChartData::ClearTodaySeries()
{
    QMutexLocker lock(&dataMutex);
    todaySeries.clear();
}

void TemperatureChartData::ClearTodayRoiResults()
{
    QMutexLocker lock(&dataMutex);
    todayRoiResults.clear();
}

TemperatureChartData::Series TemperatureChartData::TodaySeries()
{
    QMutexLocker lock(&dataMutex);
    return todaySeries;
}

TemperatureChartData::RoiResults TemperatureChartData::TodayRoiResults()
{
    QMutexLocker lock(&dataMutex);
    return todayRoiResults;
}

QString TemperatureChartData::SeriesKey(int camera, int detect, int position)
{
    return QStringLiteral("C:%1_D:%2_F:%3").arg(camera).arg(detect).arg(position);
}

void TemperatureChartData::BuildTodayBuckets()
{
    BuildDayBuckets(ResultClock::Now().date());
}

void TemperatureChartData::CountCyclesPerBucket()
{
    if (resultReadRequested == 0)
        ResultBuckets::CountCyclesPerBucket(filter, TodayRoiResults());
    else if (resultReadRequested == 1)
        return;  // the search counted its cycles as it read them; its verdicts are not kept
    else
        ResultBuckets::CountCyclesPerBucket(filter, RoiResults());
}

void TemperatureChartData::StartRead()
{
    searchSeries.clear();
    searchRoiResults.clear();
    const ResultReadRequest request{filter, chartMode, resultReadRequested, ResultClock::Now().date()};
    if (readRunning) {
        // The newest search wins: the running one stops at its next batch and starts this one when it ends.
        ++readGeneration;
        pendingRequest = request;
        readPending = true;
        reader->requestInterruption();
        return;
    }
    LaunchRead(request);
}

void TemperatureChartData::CancelRead()
{
    ++readGeneration;
    readPending = false;
    if (readRunning)
        reader->requestInterruption();
}

void TemperatureChartData::LaunchRead(const ResultReadRequest &request)
{
    runningGeneration = ++readGeneration;
    readRunning = true;
    reader->SetRequest(request);
    reader->start();
}

void TemperatureChartData::OnReaderFinished()
{
    // finished comes just before the thread has ended.
    reader->wait();
    readRunning = false;
    if (runningGeneration == readGeneration) {
        const ResultReadOutput &output = reader->Output();
        if (output.temperaturesRead) {
            searchSeries = output.series;
            emit reader->readTempFinished();
        }
        unreadableFiles = output.unreadable;
        unreadableDays = output.unreadableDays;
        if (output.resultsRead) {
            static_cast<ResultBuckets &>(*this) = output.buckets;
            emit reader->readResFinished();
        }
    }
    if (readPending) {
        readPending = false;
        LaunchRead(pendingRequest);
    }
}

void TemperatureChartData::Export(int mode, const QString &directory)
{
    if (exportBusy)
        return;
    exportBusy = true;
    if (!exporter->Start(filter, mode, directory))
        exportBusy = exporter->Busy();
}

// Hourly counters in table resstatistics, the day start in "restime.txt" and the daily file rotation.
#include "results/resstatisticsstore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVector>

#include "core/system/globals.h"
#include "core/system/statefile.h"
#include "results/resultclock.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/temperaturechartdata.h"

ResStatisticsStore *gpResStatisticsStore = nullptr;

namespace {
const QString StoreConnection = QStringLiteral("dbResStatistics");
const QString CreateConnection = QStringLiteral("createResDB");
const QString DayStartFile = QStringLiteral("restime.txt");
// One number: a longer file is damage, read no further.
constexpr qint64 MaxDayStartBytes = 64;
// Before any day this program ever recorded.
const QDate EarliestDay(2000, 1, 1);
// A clock set a little back (by time synchronisation) does not make the stored day start a future one.
constexpr qint64 ClockToleranceSecs = 60;

std::function<void(int)> &OpenFailureHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

int InUse(int count, int limit) { return qBound(0, count, limit); }

// (camera, position) of every counter row of the first `cameras` cameras and `positions` positions, in file
// order: each camera's positions and then its total over positions, then the totals over cameras and the
// grand total.
struct CounterKey
{
    int camera;
    int position;
};

QVector<CounterKey> Counters(int cameras, int positions)
{
    QVector<CounterKey> counters;
    for (int c = 0; c <= cameras; ++c) {
        const int camera = c < cameras ? c : MaxCameras;
        for (int d = 0; d < positions; ++d)
            counters.append({camera, d});
        counters.append({camera, MaxPositions});
    }
    return counters;
}

QVector<CounterKey> CountersInUse()
{
    return Counters(InUse(CameraCount, MaxCameras), InUse(DetectCount, MaxPositions));
}

QString DateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QDate LocalDateOf(quint32 seconds) { return QDateTime::fromSecsSinceEpoch(qint64(seconds)).date(); }
}  // namespace

void ResStatisticsStore::SetOpenFailureHandler(std::function<void(int textRow)> handler)
{
    OpenFailureHandler() = std::move(handler);
}

ResStatisticsStore::ResStatisticsStore() : nodes(MaxCameras + 1, CounterNode(MaxPositions))
{
    // Only a file of its own: a link or a folder in its place goes aside first and a new file is made.
    const bool own = ResultDatabase::OwnFile();
    if (own && !QFile::exists(ResultDatabase::FileName()))
        CreateResDB();
    QSqlDatabase db = ResultDatabase::Connection(StoreConnection);
    if (!own || !db.open()) {
        qWarning() << "result statistics file" << db.databaseName() << "does not open:" << db.lastError().text();
        if (OpenFailureHandler())
            OpenFailureHandler()(OpenFailedTextRow);
        else
            qWarning() << "no open-failure handler: warning box and reboot skipped";
    } else {
        // An empty file left by an earlier open gets its tables and rows here.
        ResultDatabase::EnsureTables(db);
        ResultDatabase::EnsureCounterRows(db);
        query = QSqlQuery(db);
        LoadCounters();
        query = QSqlQuery();
        db.close();
    }
    LoadDayStart();
}

ResStatisticsStore::~ResStatisticsStore()
{
    query = QSqlQuery();
    if (QSqlDatabase::contains(StoreConnection))
        QSqlDatabase::database(StoreConnection, false).close();
}

bool ResStatisticsStore::CreateResDB()
{
    QSqlDatabase db = ResultDatabase::Connection(CreateConnection);
    if (!ResultDatabase::OwnFile() || !db.open()) {
        qWarning() << "cannot create" << db.databaseName() << ":" << db.lastError().text();
        return false;
    }
    const bool created = ResultDatabase::EnsureTables(db) && ResultDatabase::EnsureCounterRows(db);
    db.close();
    return created;
}

quint32 ResStatisticsStore::ComputeDayStart(const QDateTime &now)
{
    QDate date = now.date();
    if (now.time().hour() < 8)
        date = date.addDays(-1);
    return quint32(QDateTime(date, QTime(8, 0, 0, 0)).toSecsSinceEpoch());
}

void ResStatisticsStore::LoadDayStart()
{
    bool ok = false;
    QFile file(DayStartFile);
    // A link is not followed: the start is computed and written in its place, as for a missing file.
    if (OpenStateFile(&file)) {
        const QByteArray text = file.read(MaxDayStartBytes);
        const QList<QByteArray> words = text.simplified().split(' ');
        dayStart = words.isEmpty() ? 0 : words.first().toUInt(&ok);
        if (!ok) {
            qWarning() << DayStartFile << "holds no day start:" << text.left(40) << "- computed again";
        } else if (!PlausibleDayStart(dayStart, ResultClock::Now())) {
            const QDateTime stored = QDateTime::fromSecsSinceEpoch(qint64(dayStart));
            // Before 2000 the day file would be named after a day this machine never had (1970); a start
            // after now would file today's results under a later day at the first day check.
            const bool ahead = stored > ResultClock::Now();
            qWarning().noquote() << QStringLiteral("%1 holds %2 (%3), %4; computed again")
                                        .arg(DayStartFile)
                                        .arg(dayStart)
                                        .arg(stored.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                                             ahead ? QStringLiteral("a day start after the current time")
                                                   : QStringLiteral("no day start of this machine"));
            ok = false;
        }
    }
    if (!ok) {
        dayStart = ComputeDayStart(ResultClock::Now());
        WriteDayStart();
    }
    dayName = DateText(LocalDateOf(dayStart));
}

bool ResStatisticsStore::PlausibleDayStart(quint32 dayStart, const QDateTime &now)
{
    const qint64 earliest = QDateTime(EarliestDay, QTime(0, 0)).toSecsSinceEpoch();
    if (qint64(dayStart) < earliest)
        return false;
    // A day start is a past moment. The one exception is today's 08:00, which the day check stores
    // already after midnight; a restart before 08:00 finds it and must not file the day again.
    const qint64 todayStart = QDateTime(now.date(), QTime(8, 0, 0, 0)).toSecsSinceEpoch();
    return qint64(dayStart) <= now.toSecsSinceEpoch() + ClockToleranceSecs || qint64(dayStart) == todayStart;
}

void ResStatisticsStore::WriteDayStart()
{
    // On failure the new value lives in memory only; the helper has logged why.
    WriteStateFile(DayStartFile, QByteArray::number(dayStart));
}

void ResStatisticsStore::CheckNewDay()
{
    const QDateTime now = ResultClock::Now();
    if (LocalDateOf(dayStart) == now.date())
        return;
    RotateDatabase();
    dayStart = quint32(QDateTime(now.date(), QTime(8, 0, 0, 0)).toSecsSinceEpoch());
    WriteDayStart();
    ResultClock::Sleep(10);
}

bool ResStatisticsStore::RotateDatabase()
{
    // Everything of the finished day goes into its file first, and nothing is written while it moves.
    ResultWriter *writer = ResultWriter::instance();
    writer->Drain();
    QMutexLocker fileLock(writer->FileMutex());
    query = QSqlQuery();
    if (QSqlDatabase::contains(StoreConnection)) {
        QSqlDatabase db = QSqlDatabase::database(StoreConnection, false);
        if (db.isOpen())
            db.close();
    }
    const QString folder = QDir(ResultDatabase::DayFolder()).absolutePath();
    if (!QDir().mkpath(folder))
        qWarning() << "cannot create the day folder" << folder;
    QString target = QStringLiteral("%1/%2.db").arg(folder, dayName);
    // A day file of that name exists (the clock was set back, or a restart filed it already): file the old
    // day under a free name rather than fail every rotation from now on.
    for (int n = 1; QFileInfo::exists(target) && n < 1000; ++n)
        target = QStringLiteral("%1/%2_%3.db").arg(folder, dayName).arg(n);
    // Anything else than a file of its own in its place went aside: the day's rows are not filed through
    // it, and the new day starts in a new file.
    bool setAside = false;
    const bool own = ResultDatabase::OwnFile(&setAside);
    if (setAside)
        emit writer->fileSetAside();
    if (!own)
        return false;
    qInfo() << "rotate result database to" << target;
    QFile file(ResultDatabase::FileName());
    if (file.exists() && !file.rename(target)) {
        qInfo() << "fail rename";
        qWarning() << "cannot move" << ResultDatabase::FileName() << "to" << target << ":" << file.errorString();
        return false;
    }
    // The name the day was filed under, which is "<day>_<n>.db" when the day's own name was taken.
    qInfo().noquote() << QStringLiteral("rename %1 success").arg(QFileInfo(target).fileName());
    CreateResDB();
    TemperatureChartData *recorder = TemperatureChartData::instance();
    recorder->ClearTodayRoiResults();
    recorder->ClearTodaySeries();
    dayName = DateText(ResultClock::Now().date());
    // The new file's counters start from zero, and so does the day in memory.
    for (CounterNode &node : nodes)
        node.Clear();
    ResultClock::Sleep(200);
    return true;
}

CounterNode &ResStatisticsStore::NodeOf(int camera, int position)
{
    CounterNode &node = nodes[camera];
    return position == MaxPositions ? node : node.children[position];
}

const CounterNode &ResStatisticsStore::Counter(int camera, int position) const
{
    const CounterNode &node = nodes[qBound(0, camera, MaxCameras)];
    return position >= MaxPositions ? node : node.children[qBound(0, position, MaxPositions - 1)];
}

void ResStatisticsStore::LoadCounters()
{
    for (CounterNode &node : nodes)
        node.Clear();
    // Every row, whatever is in use: the store is built before the cameras are counted, and a row not
    // read would be written back from zero by the first count.
    for (const CounterKey &key : Counters(MaxCameras, MaxPositions))
        ReadCounterRow(NodeOf(key.camera, key.position), ResultDatabase::CounterName(key.camera, key.position));
}

bool ResStatisticsStore::ReadCounterRow(CounterNode &counter, const QString &name)
{
    query.prepare(QStringLiteral("SELECT value1, value2 FROM resstatistics WHERE name = ?"));
    query.bindValue(0, name);
    if (!query.exec()) {
        qWarning() << "cannot read counter row" << name << ":" << query.lastError().text();
        return false;
    }
    if (!query.next())
        return false;
    counter.Set(CounterNode::ParseCounts(query.value(0).toString()),
                CounterNode::ParseCounts(query.value(1).toString()));
    query.finish();
    return true;
}

bool ResStatisticsStore::CountResult(int hour, bool ok, int camera, int position)
{
    CheckNewDay();
    if (hour < 0 || hour >= CounterNode::Hours || camera < 0 || camera > MaxCameras || position < 0
        || position > MaxPositions) {
        qWarning() << "count out of range: hour" << hour << "camera" << camera << "position" << position;
        return false;
    }
    // The counter itself, its camera's total over positions, the position's total over cameras, the grand total.
    const int cameraSet[2] = {camera, MaxCameras};
    const int positionSet[2] = {position, MaxPositions};
    for (int i = 0; i < (camera == MaxCameras ? 1 : 2); ++i) {
        for (int j = 0; j < (position == MaxPositions ? 1 : 2); ++j) {
            NodeOf(cameraSet[i], positionSet[j]).Add(hour, ok);
        }
    }
    return SaveCounters();
}

bool ResStatisticsStore::SaveCounters()
{
    QList<CounterRow> rows;
    for (const CounterKey &key : CountersInUse()) {
        const CounterNode &counter = NodeOf(key.camera, key.position);
        rows.append({ResultDatabase::CounterName(key.camera, key.position), counter.OkText(), counter.NgText()});
    }
    // Written in one transaction by the writer thread; a failed write is retried with the newest counts.
    ResultWriter::instance()->SetCounterRows(rows);
    return true;
}

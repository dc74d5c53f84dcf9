// The result database file, its day rotation and "restime.txt" (refused when in the future or reached
// through a symbolic link), and the hourly counters with their totals.
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QtTest>
#include <sys/resource.h>
#include <unistd.h>

#include "core/system/globals.h"
#include "fakeresultclock.h"
#include "messagecapture.h"
#include "outsidesentinel.h"
#include "results/resstatisticsstore.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/temperaturechartdata.h"
#include "resultworkdir.h"
#include "sqliteprobe.h"

namespace {
// All test days are counted from this date, while expected file names such as "2026-12-16.db" and
// warning texts are written out in full, so a change here needs those changed too.
const QDate Day17(2026, 12, 17);

// QDateTime takes date and time as local time, so the expected day starts follow the time zone of
// the machine the tests run on.
quint32 EightOn(const QDate &date) { return quint32(QDateTime(date, QTime(8, 0)).toSecsSinceEpoch()); }

// A file that does not open reads as "<missing>", which keeps it apart from an empty file; the
// data rows use the same word for "lay no file".
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sorted by name, so a whole list can be compared at once. A missing folder gives an empty list,
// the same as a folder without day files.
QStringList DayFiles()
{
    return QDir(QStringLiteral("ResStatistics")).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
}

// Builds the 24 hourly counts from pairs of hour and count: {{9, 1}, {14, 1}} is 1 at index 9, 1
// at index 14 and 0 elsewhere. The hours must lie in 0 to 23, as they index the vector directly.
QVector<int> Hours(std::initializer_list<std::pair<int, int>> set)
{
    QVector<int> counts(24, 0);
    for (const auto &hv : set)
        counts[hv.first] = hv.second;
    return counts;
}

// value1 / value2 of a counter row of a database file, parsed.
QPair<QVector<int>, QVector<int>> RowCounts(const QString &file, const QString &name)
{
    const QList<QVariantList> rows =
        SqliteProbe::Rows(file, QStringLiteral("SELECT value1, value2 FROM resstatistics WHERE name = ?"), {name});
    // No row, or more than one of the same name, gives two empty vectors. These never equal the 24
    // entries of Hours(), so a lost or doubled counter row fails the comparison.
    if (rows.size() != 1)
        return {};
    return {CounterNode::ParseCounts(rows[0][0].toString()), CounterNode::ParseCounts(rows[0][1].toString())};
}

// One passed result of a camera with a single region; the round and the detection start at the
// same time.
ResultRow Row(int camera, const QString &roundStart)
{
    ResultRow row;
    row.roundStart = roundStart;
    row.detectStart = roundStart;
    row.camera = camera;
    row.roiDetail = QStringLiteral("[[]]");
    row.roiResult = QStringLiteral("[1]");
    row.result = 1;
    row.description = QStringLiteral("");
    return row;
}
}  // namespace

// Tests declare the work folder first, then the clock, then the store. Destruction runs the other
// way round, so the store goes while its folder and its clock still stand. Files are named
// relative to the current folder throughout.
class TestResStatisticsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The mutex is a global that other code may have made already, so it is only created where
        // there is none.
        if (!FailImageMutex)
            FailImageMutex = new QMutex;
    }

    // Runs before each test and each data row, so a test that changes these globals, as the one
    // with two runs does, leaves nothing behind. The list of rewritten counter rows further down
    // depends on exactly 2 cameras and 4 positions.
    void init()
    {
        CameraCount = 2;
        DetectCount = 4;
    }

    // The handler set in openFailureRunsTheHandler holds a reference to a local variable. It is
    // taken away here because cleanup also runs when a check ends the test early.
    void cleanup() { ResStatisticsStore::SetOpenFailureHandler({}); }

    void firstStartHasBothTablesAndEveryCounterRow_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::newRow("no file") << QByteArray("<missing>");
        QTest::newRow("empty file left by an earlier open") << QByteArray();
    }

    void firstStartHasBothTablesAndEveryCounterRow()
    {
        QFETCH(QByteArray, existing);
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(9, 30)));
        if (existing != "<missing>")
            QVERIFY(dir.writeFile(QStringLiteral("ResStatistics.db"), existing));
        ResStatisticsStore store;
        // The start was computed as today's 08:00 and the clock still shows the same date, so this
        // check must not file anything.
        store.CheckNewDay();

        QCOMPARE(SqliteProbe::Tables(QStringLiteral("ResStatistics.db")),
                 (QStringList{QStringLiteral("res_report"), QStringLiteral("resstatistics")}));
        const QList<QVariantList> columns =
            SqliteProbe::Rows(QStringLiteral("ResStatistics.db"), QStringLiteral("PRAGMA table_info(res_report)"));
        QStringList described;
        for (const QVariantList &c : columns)
            described << QStringLiteral("%1 %2 %3 %4").arg(c[1].toString(), c[2].toString()).arg(c[3].toInt()).arg(c[5].toInt());
        QCOMPARE(described, (QStringList{"idx INTEGER 0 1", "roundstart VARCHAR(32) 1 0", "detectstart VARCHAR(32) 1 0",
                                         "idx_camera INT 1 0", "idx_detect INT 1 0", "roi_detail TEXT 1 0",
                                         "roi_result TEXT 1 0", "result tinyint 1 0", "description TEXT 0 0"}));
        const QList<QVariantList> counters = SqliteProbe::Rows(
            QStringLiteral("ResStatistics.db"), QStringLiteral("SELECT COUNT(*), MIN(value1), MAX(value2) FROM resstatistics"));
        // 9 cameras by 9 positions, C0_D0 to C8_D8, where index 8 holds the totals. Every row
        // exists from the start, however many cameras are set up.
        QCOMPARE(counters[0][0].toInt(), 81);
        QCOMPARE(counters[0][1].toString(), CounterNode::CountsText(QVector<int>(24, 0)));
        QCOMPARE(counters[0][2].toString(), CounterNode::CountsText(QVector<int>(24, 0)));
        QCOMPARE(ReadAll(QStringLiteral("restime.txt")), QByteArray::number(EightOn(Day17)));
        QVERIFY(DayFiles().isEmpty());
    }

    void recorderOpeningFirstLeavesTables()
    {
        // Start-up opens the file for the recorder before the store exists.
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(9, 30)));
        TemperatureChartData data;
        data.Init();
        data.WaitForStartupRead();
        ResStatisticsStore store;
        QCOMPARE(SqliteProbe::Tables(QStringLiteral("ResStatistics.db")),
                 (QStringList{QStringLiteral("res_report"), QStringLiteral("resstatistics")}));
        // The counter rows must be complete even though the file was already there when the store
        // was built; finding a file is no sign that it is filled.
        QCOMPARE(SqliteProbe::Rows(QStringLiteral("ResStatistics.db"),
                                   QStringLiteral("SELECT COUNT(*) FROM resstatistics"))[0][0].toInt(), 81);
    }

    // The store is built at startAt and checked at checkAt, so one row can describe both a restart
    // and a program running past midnight. dayFiles is what the check leaves in the folder,
    // dayStartAfter what it stores.
    void dayCheck_data()
    {
        QTest::addColumn<QByteArray>("restime");     // "<missing>" for no file
        QTest::addColumn<QDateTime>("startAt");
        QTest::addColumn<QDateTime>("checkAt");
        QTest::addColumn<QStringList>("dayFiles");
        QTest::addColumn<quint32>("dayStartAfter");

        const QByteArray day16 = QByteArray::number(EightOn(Day17.addDays(-1)));
        QTest::newRow("first start at 09:30") << QByteArray("<missing>") << QDateTime(Day17, QTime(9, 30))
                                              << QDateTime(Day17, QTime(9, 30)) << QStringList() << EightOn(Day17);
        // Before 08:00 the computed start is yesterday's 08:00. Its date differs from today's, so
        // the first check rotates at once and then stores today's 08:00, although that is still
        // half an hour ahead.
        QTest::newRow("first start at 07:30 files under yesterday")
            << QByteArray("<missing>") << QDateTime(Day17, QTime(7, 30)) << QDateTime(Day17, QTime(7, 30))
            << QStringList{"2026-12-16.db"} << EightOn(Day17);
        QTest::newRow("first start at 08:30 is today's")
            << QByteArray("<missing>") << QDateTime(Day17, QTime(8, 30)) << QDateTime(Day17, QTime(8, 30))
            << QStringList() << EightOn(Day17);
        // The change of date decides, not the passing of 08:00: five seconds after midnight the
        // day of the 16th is closed and the new start is 08:00 of the 17th.
        QTest::newRow("check at 00:00:05 after a day begun at 08:00")
            << day16 << QDateTime(Day17.addDays(-1), QTime(22, 0)) << QDateTime(Day17, QTime(0, 0, 5))
            << QStringList{"2026-12-16.db"} << EightOn(Day17);
        // The stored start lies almost eight hours ahead of the clock but on the same date, so
        // neither the reading nor the check may replace it or rotate again.
        QTest::newRow("restart at 00:10 after the check at midnight keeps the day")
            << QByteArray::number(EightOn(Day17)) << QDateTime(Day17, QTime(0, 10)) << QDateTime(Day17, QTime(0, 10))
            << QStringList() << EightOn(Day17);
        // The test checks again one second later, at 23:59:59, which is still the same date. A
        // later checkAt would carry that second check over midnight and rotate.
        QTest::newRow("check at 23:59 of the same day")
            << day16 << QDateTime(Day17.addDays(-1), QTime(9, 0)) << QDateTime(Day17.addDays(-1), QTime(23, 59, 58))
            << QStringList() << EightOn(Day17.addDays(-1));
        // One file holds everything since the stored start and is named after that start, the
        // 14th; the two idle days get no files.
        QTest::newRow("machine off three days")
            << QByteArray::number(EightOn(Day17.addDays(-3))) << QDateTime(Day17, QTime(10, 0))
            << QDateTime(Day17, QTime(10, 0)) << QStringList{"2026-12-14.db"} << EightOn(Day17);
        QTest::newRow("unreadable restime.txt is computed again")
            << QByteArray("garbage") << QDateTime(Day17, QTime(9, 0)) << QDateTime(Day17, QTime(9, 0)) << QStringList()
            << EightOn(Day17);
        // With nothing readable the start is computed as on a first start, so at 07:00 it is
        // yesterday's 08:00 and the check files the 16th.
        QTest::newRow("empty restime.txt is computed again")
            << QByteArray() << QDateTime(Day17, QTime(7, 0)) << QDateTime(Day17, QTime(7, 0))
            << QStringList{"2026-12-16.db"} << EightOn(Day17);
    }

    // A day start no day of the machine had would name the day file after it (2106-02-07, 1970-01-01), and
    // one after the current time would file today's results under a later day at the first day check.
    void implausibleDayStartIsComputedAgain_data()
    {
        QTest::addColumn<QByteArray>("restime");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("warning");  // empty: the stored start is taken
        // Written in local time, so the expected warnings fit whatever time zone the machine has.
        const auto stamp = [](qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs).toString("yyyy-MM-dd hh:mm"); };
        // The first place takes the stored number, the second the same moment as text. The whole
        // message is compared, so a change of its wording in the store has to be made here as
        // well.
        const QString ahead = QStringLiteral("restime.txt holds %1 (%2), a day start after the current time; computed again");
        QTest::newRow("4294967295") << QByteArray("4294967295") << QTime(9, 0)
                                    << ahead.arg(4294967295LL).arg(stamp(4294967295LL));
        QTest::newRow("0") << QByteArray("0") << QTime(9, 0)
                           << "restime.txt holds 0 (" + stamp(0) + "), no day start of this machine; computed again";
        const quint32 weekAhead = EightOn(Day17.addDays(7));
        QTest::newRow("a week ahead of the clock")
            << QByteArray::number(weekAhead) << QTime(9, 0) << ahead.arg(weekAhead).arg("2026-12-24 08:00");
        const quint32 tomorrow = EightOn(Day17.addDays(1));
        QTest::newRow("tomorrow's start, 23 hours ahead")
            << QByteArray::number(tomorrow) << QTime(9, 0) << ahead.arg(tomorrow).arg("2026-12-18 08:00");
        // Only nine hours ahead, yet refused, while today's 08:00 is accepted at 00:10 with nearly
        // eight hours to go. A start on a later date is refused however near it is.
        QTest::newRow("tomorrow's start an hour before midnight")
            << QByteArray::number(tomorrow) << QTime(23, 0) << ahead.arg(tomorrow).arg("2026-12-18 08:00");
        // 08:00 plus 3600 s plus 120 s is 09:02, against a clock at 09:00. With the row for half a
        // minute this brackets the tolerance on the same day: 30 s ahead passes, 120 s ahead does
        // not.
        const quint32 twoMinutes = EightOn(Day17) + 3600 + 120;
        QTest::newRow("two minutes ahead")
            << QByteArray::number(twoMinutes) << QTime(9, 0) << ahead.arg(twoMinutes).arg("2026-12-17 09:02");
        QTest::newRow("half a minute ahead is taken") << QByteArray::number(EightOn(Day17) + 3600 + 30) << QTime(9, 0)
                                                      << "";
        // The day check after midnight stores today's 08:00: a restart before 08:00 keeps the day it began.
        QTest::newRow("today's 08:00 before 08:00 is taken") << QByteArray::number(EightOn(Day17)) << QTime(0, 10)
                                                             << "";
        // Just under 24 hours old and read before 08:00: a start in the past is kept, even when
        // its day is over, so that the day can still be filed under its own date.
        QTest::newRow("yesterday's start is taken") << QByteArray::number(EightOn(Day17.addDays(-1))) << QTime(7, 59)
                                                    << "";
    }
    void implausibleDayStartIsComputedAgain()
    {
        QFETCH(QByteArray, restime);
        QFETCH(QTime, now);
        QFETCH(QString, warning);
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, now));
        QVERIFY(dir.writeFile(QStringLiteral("restime.txt"), restime));
        QDir().mkpath(QStringLiteral("ResStatistics"));
        // Capturing starts before the store is built, because the constructor is what reads
        // restime.txt and warns.
        MessageCapture messages;
        ResStatisticsStore store;
        // The complete list is compared: one warning for a refused start and none at all for an
        // accepted one.
        QCOMPARE(messages.texts(QtWarningMsg), warning.isEmpty() ? QStringList() : QStringList{warning});
        if (warning.isEmpty()) {
            QCOMPARE(store.DayStart(), restime.toUInt());
            QCOMPARE(ReadAll(QStringLiteral("restime.txt")), restime);
            return;
        }
        // The rows that come this far have a clock at 09:00 or 23:00, so the computed start is
        // 08:00 of the 17th. That is why the check below files nothing and the day keeps today's
        // name.
        const quint32 computed = ResStatisticsStore::ComputeDayStart(QDateTime(Day17, now));
        QCOMPARE(store.DayStart(), computed);
        QCOMPARE(ReadAll(QStringLiteral("restime.txt")), QByteArray::number(computed));
        store.CheckNewDay();
        QCOMPARE(DayFiles(), QStringList());
        QCOMPARE(store.DayName(), QStringLiteral("2026-12-17"));
    }

    // A linked restime.txt is not read, whatever it holds: the start is computed and written in the link's
    // place, and the file the link leads to is never touched.
    void linkedDayStartIsComputedAgain_data()
    {
        // Carries the position in WayNames(), which the test casts back to a Way; names and enum
        // values must therefore stay in the same order.
        QTest::addColumn<int>("way");
        const QStringList names = OutsideSentinel::WayNames();
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i;
    }
    void linkedDayStartIsComputedAgain()
    {
        QFETCH(int, way);
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(9, 0)));
        // The file outside holds yesterday's 08:00, a start that would be accepted. Had the link
        // been followed, the start would be the 16th and the check would leave "2026-12-16.db", so
        // the checks on both tell the cases apart.
        OutsideSentinel outside(QByteArray::number(EightOn(Day17.addDays(-1))));
        QVERIFY(outside.Link(QStringLiteral("restime.txt"), OutsideSentinel::Way(way)));
        QDir().mkpath(QStringLiteral("ResStatistics"));
        MessageCapture messages;
        ResStatisticsStore store;
        store.CheckNewDay();
        QCOMPARE(store.DayStart(), EightOn(Day17));
        QCOMPARE(DayFiles(), QStringList());
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo(QStringLiteral("restime.txt")).isSymLink());
        QCOMPARE(ReadAll(QStringLiteral("restime.txt")), QByteArray::number(EightOn(Day17)));
        // QVERIFY leaves the test when the list is empty, which keeps first() on the next line
        // from being called on an empty list.
        QVERIFY(!messages.texts(QtWarningMsg).isEmpty());
        QVERIFY(messages.texts(QtWarningMsg).first().startsWith(QStringLiteral("restime.txt is a symbolic link")));
    }

    void dayCheck()
    {
        QFETCH(QByteArray, restime);
        QFETCH(QDateTime, startAt);
        QFETCH(QDateTime, checkAt);
        QFETCH(QStringList, dayFiles);
        QFETCH(quint32, dayStartAfter);
        ResultWorkDir dir;
        FakeResultClock clock(startAt);
        if (restime != "<missing>")
            QVERIFY(dir.writeFile(QStringLiteral("restime.txt"), restime));
        QDir().mkpath(QStringLiteral("ResStatistics"));
        ResStatisticsStore store;
        // The store has read or computed its start at startAt; only now does time move on to the
        // moment of the check.
        clock.Set(checkAt);
        store.CheckNewDay();

        QCOMPARE(DayFiles(), dayFiles);
        QCOMPARE(store.DayStart(), dayStartAfter);
        QCOMPARE(ReadAll(QStringLiteral("restime.txt")), QByteArray::number(dayStartAfter));
        QCOMPARE(SqliteProbe::Tables(QStringLiteral("ResStatistics.db")),
                 (QStringList{QStringLiteral("res_report"), QStringLiteral("resstatistics")}));
        // The filed database carries both tables, and the check above shows that the fresh one in
        // its place does too.
        for (const QString &file : dayFiles)
            QCOMPARE(SqliteProbe::Tables(QStringLiteral("ResStatistics/") + file),
                     (QStringList{QStringLiteral("res_report"), QStringLiteral("resstatistics")}));
        // After a rotation the name is the date of the check, not that of the filed day: with
        // "2026-12-16.db" in the folder the store goes on as "2026-12-17".
        if (!dayFiles.isEmpty())
            QCOMPARE(store.DayName(), checkAt.date().toString(QStringLiteral("yyyy-MM-dd")));

        // A second check a second later changes nothing.
        clock.Set(checkAt.addSecs(1));
        store.CheckNewDay();
        QCOMPARE(DayFiles(), dayFiles);
        QCOMPARE(store.DayStart(), dayStartAfter);
    }

    // From the 15th at 09:00 to the 17th at 10:00 nothing is checked, so the first file is the
    // 15th's. That check starts the 17th, which the one after the next midnight files. No file for
    // the 16th may appear.
    void productionPauseFilesEachFileUnderItsStartDate()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17.addDays(-2), QTime(9, 0)));
        ResStatisticsStore store;
        clock.Set(QDateTime(Day17, QTime(10, 0)));
        store.CheckNewDay();
        clock.Set(QDateTime(Day17.addDays(1), QTime(0, 10)));
        store.CheckNewDay();
        QCOMPARE(DayFiles(), (QStringList{"2026-12-15.db", "2026-12-17.db"}));
    }

    void existingDayFileIsKeptAndTheDayFiledBeside()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17.addDays(-1), QTime(9, 0)));
        // Not a database but plain text, so that any overwriting or opening for writing would show
        // in the comparison below.
        QVERIFY(dir.writeFile(QStringLiteral("ResStatistics/2026-12-16.db"), "earlier day"));
        ResStatisticsStore store;
        // The row marks the day being filed: finding camera 1 in "2026-12-16_1.db" proves that the
        // day's data went there and was not dropped because the name was taken.
        ResultWriter::instance()->AppendRows({Row(1, QStringLiteral("2026-12-16 10:00:00.000"))});
        clock.Set(QDateTime(Day17, QTime(0, 0, 5)));
        MessageCapture messages;
        store.CheckNewDay();

        // The log names the file the day went to.
        QVERIFY2(messages.texts().contains(QStringLiteral("rename 2026-12-16_1.db success")),
                 qPrintable(messages.texts().join('|')));
        QCOMPARE(ReadAll(QStringLiteral("ResStatistics/2026-12-16.db")), QByteArray("earlier day"));
        QCOMPARE(DayFiles(), (QStringList{"2026-12-16.db", "2026-12-16_1.db"}));
        QCOMPARE(SqliteProbe::Rows(QStringLiteral("ResStatistics/2026-12-16_1.db"),
                                   QStringLiteral("SELECT idx_camera FROM res_report")),
                 (QList<QVariantList>{{1}}));
        QCOMPARE(store.DayName(), QStringLiteral("2026-12-17"));

        // The next day rotates normally again.
        clock.Set(QDateTime(Day17.addDays(1), QTime(0, 0, 5)));
        messages.clear();
        store.CheckNewDay();
        // Only looks for the new file, since the two files of the 16th are still in the folder.
        // The name has no "_1" because nothing stood in its place.
        QVERIFY(DayFiles().contains(QStringLiteral("2026-12-17.db")));
        QVERIFY(messages.texts().contains(QStringLiteral("rename 2026-12-17.db success")));
    }

    void rowsQueuedBeforeTheRotationGoIntoTheFinishedDay()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17.addDays(-1), QTime(23, 59, 59)));
        ResStatisticsStore store;
        // There is deliberately no Drain() here. The rows may still be waiting when the clock
        // passes midnight, and CheckNewDay has to get them into the old file before it moves it.
        ResultWriter::instance()->AppendRows({Row(0, QStringLiteral("2026-12-16 23:59:59.000")),
                                              Row(1, QStringLiteral("2026-12-16 23:59:59.500"))});
        clock.Set(QDateTime(Day17, QTime(0, 0, 1)));
        store.CheckNewDay();
        QCOMPARE(SqliteProbe::Rows(QStringLiteral("ResStatistics/2026-12-16.db"),
                                   QStringLiteral("SELECT idx_camera FROM res_report ORDER BY idx")),
                 (QList<QVariantList>{{0}, {1}}));
        // The new day's table is empty, so the two rows were neither written late nor written
        // twice.
        QCOMPARE(SqliteProbe::Rows(QStringLiteral("ResStatistics.db"), QStringLiteral("SELECT COUNT(*) FROM res_report")),
                 (QList<QVariantList>{{0}}));
    }

    void rotationClearsTheFinishedDayInMemory()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17.addDays(-1), QTime(20, 0)));
        ResStatisticsStore store;
        TemperatureChartData *recorder = TemperatureChartData::instance();
        ResultRecord r;
        r.roundStart = r.detectStart = clock.Now();
        r.roiDetails = {{9, 80, 10, 100, 0}};
        r.roiResults = {1};
        recorder->SetCurrentResult(r);
        recorder->AppendTemperatureSamples();
        // Both series must hold something before the rotation, else finding them empty afterwards
        // would prove nothing.
        QVERIFY(!recorder->TodaySeries().isEmpty());
        QVERIFY(!recorder->TodayRoiResults().isEmpty());

        clock.Set(QDateTime(Day17, QTime(0, 1)));
        store.CheckNewDay();
        QVERIFY(recorder->TodaySeries().isEmpty());
        QVERIFY(recorder->TodayRoiResults().isEmpty());
        // The fake clock keeps a list of the waits asked of it; the rotation must have asked for
        // both of these.
        QVERIFY(clock.Sleeps().contains(200));
        QVERIFY(clock.Sleeps().contains(10));
    }

    // One result raises four counters: its own, the camera's total (D8), the position's total (C8)
    // and the grand total C8_D8. Camera 0, position 1 at 14 h thus raises C0_D1, C0_D8, C8_D1 and
    // C8_D8.
    void countRaisesTheCounterAndItsTotals()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(14, 5)));
        {
            ResStatisticsStore store;
            QVERIFY(store.CountResult(14, true, 0, 1));
            QVERIFY(store.CountResult(14, false, 1, 3));
            QVERIFY(store.CountResult(9, true, 1, 3));
            // Counting only queues the writing, so the queue is emptied before the store goes and
            // the file is read.
            ResultWriter::instance()->Drain();
        }
        const QString db = QStringLiteral("ResStatistics.db");
        QCOMPARE(RowCounts(db, "C0_D1").first, Hours({{14, 1}}));
        QCOMPARE(RowCounts(db, "C0_D8").first, Hours({{14, 1}}));
        QCOMPARE(RowCounts(db, "C8_D1").first, Hours({{14, 1}}));
        QCOMPARE(RowCounts(db, "C1_D3").first, Hours({{9, 1}}));
        QCOMPARE(RowCounts(db, "C1_D3").second, Hours({{14, 1}}));
        QCOMPARE(RowCounts(db, "C1_D8").second, Hours({{14, 1}}));
        QCOMPARE(RowCounts(db, "C8_D3").second, Hours({{14, 1}}));
        // Two passed results, camera 0 at 14 h and camera 1 at 9 h, meet only in this total; the
        // failed one at 14 h stands apart in value2.
        QCOMPARE(RowCounts(db, "C8_D8").first, Hours({{9, 1}, {14, 1}}));
        QCOMPARE(RowCounts(db, "C8_D8").second, Hours({{14, 1}}));
        QCOMPARE(RowCounts(db, "C0_D0").first, Hours({}));

        // A restart reads the same counts back.
        ResStatisticsStore again;
        QCOMPARE(again.Counter(8, 8).Ok(), Hours({{9, 1}, {14, 1}}));
        QCOMPARE(again.Counter(1, 3).Ng(), Hours({{14, 1}}));
        QCOMPARE(again.Counter(0, 1).Ok(), Hours({{14, 1}}));
    }

    // The store is built before the cameras are counted; each camera's counters still carry on from the
    // run before, as the totals over cameras do.
    void everyCamerasCountersCarryOnIntoTheNextRun()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(10, 0)));
        const auto run = [] {
            // No camera is known while the store reads its counters back. If it read only as many
            // as CameraCount says, the second run would start each camera from zero.
            CameraCount = 0;
            ResStatisticsStore store;
            CameraCount = 2;
            // In one run camera 0 passes three times, while camera 1 fails the first mould and
            // passes the other two.
            for (int mould = 0; mould < 3; ++mould) {
                QVERIFY(store.CountResult(10, true, 0, 1));
                QVERIFY(store.CountResult(10, mould != 0, 1, 1));
            }
            ResultWriter::instance()->Drain();
        };
        // Two runs double the counts: 6 passed for camera 0, 4 passed and 2 failed for camera 1,
        // so 10 passed and 2 failed over both cameras. Counts lost between the runs would show
        // half of that.
        run();
        run();
        const QString db = QStringLiteral("ResStatistics.db");
        QCOMPARE(RowCounts(db, "C0_D1").first, Hours({{10, 6}}));
        QCOMPARE(RowCounts(db, "C0_D8").first, Hours({{10, 6}}));
        QCOMPARE(RowCounts(db, "C1_D1").first, Hours({{10, 4}}));
        QCOMPARE(RowCounts(db, "C1_D1").second, Hours({{10, 2}}));
        QCOMPARE(RowCounts(db, "C1_D8").second, Hours({{10, 2}}));
        QCOMPARE(RowCounts(db, "C8_D1").first, Hours({{10, 10}}));
        QCOMPARE(RowCounts(db, "C8_D8").second, Hours({{10, 2}}));
    }

    void countRewritesExactlyTheRowsInUse()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(14, 5)));
        ResStatisticsStore store;
        // Marks every row behind the store's back; a row that has lost the mark afterwards was
        // written by the count.
        QVERIFY(SqliteProbe::Exec(QStringLiteral("ResStatistics.db"),
                                  QStringLiteral("UPDATE resstatistics SET value1 = 'untouched'")));
        store.CountResult(14, true, 0, 0);
        ResultWriter::instance()->Drain();
        QStringList written;
        for (const QVariantList &row :
             SqliteProbe::Rows(QStringLiteral("ResStatistics.db"),
                               QStringLiteral("SELECT name FROM resstatistics WHERE value1 <> 'untouched' ORDER BY name")))
            written << row[0].toString();
        // Two cameras and their total by four positions and their total make 15 rows. All of them
        // are written, not just the four the result changed, while unused ones such as C2_D0 or
        // C0_D4 are left alone.
        QCOMPARE(written, (QStringList{"C0_D0", "C0_D1", "C0_D2", "C0_D3", "C0_D8", "C1_D0", "C1_D1", "C1_D2",
                                       "C1_D3", "C1_D8", "C8_D0", "C8_D1", "C8_D2", "C8_D3", "C8_D8"}));
    }

    void missingCounterRowIsWrittenAgain()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(10, 0)));
        ResStatisticsStore store;
        // The counter stays in memory while its row is gone, so merely updating the row would
        // change nothing and lose the count.
        QVERIFY(SqliteProbe::Exec(QStringLiteral("ResStatistics.db"),
                                  QStringLiteral("DELETE FROM resstatistics WHERE name = 'C0_D0'")));
        store.CountResult(10, false, 0, 0);
        ResultWriter::instance()->Drain();
        QCOMPARE(RowCounts(QStringLiteral("ResStatistics.db"), "C0_D0").second, Hours({{10, 1}}));
    }

    void firstCountAfterMidnightRotatesAndStartsFromZero()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17.addDays(-1), QTime(23, 0)));
        ResStatisticsStore store;
        store.CountResult(23, true, 0, 0);
        clock.Set(QDateTime(Day17, QTime(0, 10)));
        // CheckNewDay is not called in this test: the count itself has to notice the new date and
        // rotate before it adds anything, else hour 0 would land in the file of the 16th.
        store.CountResult(0, true, 0, 0);
        ResultWriter::instance()->Drain();

        QCOMPARE(RowCounts(QStringLiteral("ResStatistics/2026-12-16.db"), "C0_D0").first, Hours({{23, 1}}));
        QCOMPARE(RowCounts(QStringLiteral("ResStatistics.db"), "C0_D0").first, Hours({{0, 1}}));
        QCOMPARE(RowCounts(QStringLiteral("ResStatistics.db"), "C8_D8").first, Hours({{0, 1}}));
        // The counters in memory start afresh as well; otherwise hour 23 of the finished day would
        // be written into the new file with the next count.
        QCOMPARE(store.Counter(0, 0).Ok(), Hours({{0, 1}}));
    }

    void countOutOfRangeIsRefused_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("position");
        QTest::newRow("hour 24") << 24 << 0 << 0;
        QTest::newRow("hour -1") << -1 << 0 << 0;
        QTest::newRow("camera 9") << 3 << 9 << 0;
        QTest::newRow("position -1") << 3 << 0 << -1;
    }

    void countOutOfRangeIsRefused()
    {
        QFETCH(int, hour);
        QFETCH(int, camera);
        QFETCH(int, position);
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(10, 0)));
        ResStatisticsStore store;
        // QTest also fails the test when an announced message does not come, so the warning is
        // required here, not just tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("count out of range")));
        QVERIFY(!store.CountResult(hour, true, camera, position));
        // A refused count must leave the totals alone too, not only the counter it could not find.
        QCOMPARE(store.Counter(8, 8).Ok(), Hours({}));
    }

    void parseCounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("counts");
        // The result has 24 entries however few numbers the text holds; hours without a number are
        // 0.
        QTest::newRow("two counts") << "3 4" << Hours({{0, 3}, {1, 4}});
        QTest::newRow("written form") << CounterNode::CountsText(Hours({{5, 12}, {23, 7}})) << Hours({{5, 12}, {23, 7}});
        QTest::newRow("empty") << "" << Hours({});
        // Reading ends at the first word that is no number, so the 4 behind it is dropped instead
        // of moving up to hour 2.
        QTest::newRow("stops at a word") << "1 2 x 4" << Hours({{0, 1}, {1, 2}});
        QTest::newRow("tabs and line ends") << "\t5\n6 " << Hours({{0, 5}, {1, 6}});
        // Of the 30 numbers the first 24 are taken and the rest ignored, so the vector never grows
        // beyond the hours of a day.
        QTest::newRow("more than 24") << QString("1 ").repeated(30) << QVector<int>(24, 1);
    }

    void parseCounts()
    {
        QFETCH(QString, text);
        QFETCH(QVector<int>, counts);
        QCOMPARE(CounterNode::ParseCounts(text), counts);
    }

    void openFailureRunsTheHandler()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(10, 0)));
        // Stays at -1 if the handler is not run.
        int shown = -1;
        ResStatisticsStore::SetOpenFailureHandler([&shown](int row) { shown = row; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not open")));
        // Held by a pointer so that the store can be built under the limit and still be used after
        // the limit is lifted.
        QScopedPointer<ResStatisticsStore> store;
        {
            // No file descriptor left: the database cannot be made or opened (the SQLite driver is
            // loaded before).
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("driverLoaded"));
            QSqlDatabase::removeDatabase(QStringLiteral("driverLoaded"));
            rlimit old{};
            QVERIFY(getrlimit(RLIMIT_NOFILE, &old) == 0);
            rlimit none = old;
            // A new descriptor takes the lowest free number, which this limit refuses.
            const int lowestFree = ::dup(0);
            QVERIFY(lowestFree >= 0);
            ::close(lowestFree);
            // The limit is one above the highest number allowed: if 7 is the lowest free
            // descriptor, a limit of 7 permits 0 to 6, all in use. Only the soft limit is lowered,
            // so it can be raised again without privileges.
            none.rlim_cur = rlim_t(lowestFree);
            QVERIFY(setrlimit(RLIMIT_NOFILE, &none) == 0);
            store.reset(new ResStatisticsStore());
            // Lifted before anything is checked, since the work that follows may need descriptors
            // of its own.
            QVERIFY(setrlimit(RLIMIT_NOFILE, &old) == 0);
        }
        QCOMPARE(shown, 544);
        // Counting goes on in memory.
        QVERIFY(store->CountResult(10, true, 0, 0));
        QCOMPARE(store->Counter(0, 0).Ok(), Hours({{10, 1}}));
        ResultWriter::instance()->Drain();
        // Working without a database is not to be reported as a failed write.
        QVERIFY(!ResultWriter::instance()->LastWriteFailed());
    }

    // Anything else than a regular file in the place of ResStatistics.db is never opened through, at the
    // start or before the writer's next write: it goes aside under its time (its name kept for the
    // operator log), a new file takes the rows, and what a link leads to is never touched.
    void anythingButAFileInTheDatabasesPlaceGoesAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atStart");
        for (const QString kind : {"a link to a file outside", "a link leading nowhere", "a folder"}) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", at the start"))) << kind << true;
            QTest::newRow(qPrintable(kind + QStringLiteral(", before a write"))) << kind << false;
        }
    }
    void anythingButAFileInTheDatabasesPlaceGoesAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atStart);
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Day17, QTime(10, 0)));
        OutsideSentinel outside;
        const QString file = QStringLiteral("ResStatistics.db");
        // Puts the chosen kind in the database's place, either before the store is built or after
        // its own file has been removed.
        const auto lay = [&] {
            if (kind == "a folder")
                return QDir().mkdir(file);
            return outside.Link(file, kind == "a link leading nowhere" ? OutsideSentinel::Way::Dangling
                                                                      : OutsideSentinel::Way::Absolute);
        };
        // The list of names is shared by the whole process; taking it here empties it, so the
        // comparison below sees only what this test set aside.
        ResultDatabase::TakeSetAside();
        MessageCapture messages;
        QSignalSpy told(ResultWriter::instance(), &ResultWriter::fileSetAside);
        if (atStart)
            QVERIFY(lay());
        ResStatisticsStore store;
        if (!atStart) {
            // The writer must be done with the store's first file before that is removed, so that
            // the count below is the first write to meet the thing laid in its place.
            ResultWriter::instance()->Drain();
            QVERIFY(QFile::remove(file));
            QVERIFY(lay());
        }
        QVERIFY(store.CountResult(10, true, 0, 1));
        ResultWriter::instance()->Drain();
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        QCOMPARE(RowCounts(file, "C0_D1").first, Hours({{10, 1}}));
        // QDir::System is needed for the link leading nowhere, which Qt does not list among
        // ordinary entries.
        const QStringList aside = QDir().entryList({"ResStatistics.db.damaged-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        // The link itself was renamed and is still a link, neither followed nor replaced by a copy
        // of what it leads to.
        QCOMPARE(QFileInfo(aside.first()).isSymLink(), kind != "a folder");
        QCOMPARE(ResultDatabase::TakeSetAside(), aside);
        // Set aside by the writer: the operator log is told through its signal.
        if (!atStart)
            QCOMPARE(told.count(), 1);
        // Exactly one warning: once the thing is aside, the writes that follow find a regular file
        // and have nothing to report.
        const QStringList warnings = messages.texts(QtWarningMsg).filter("not opened through it");
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(kind == "a folder" ? "ResStatistics.db is a folder"
                                                                : "ResStatistics.db is a symbolic link (to "),
                 qPrintable(warnings.first()));
    }
};

// The tests need an application object for the SQL driver and the signals but no display, so they
// also run on a machine without a screen.
QTEST_GUILESS_MAIN(TestResStatisticsStore)
#include "tst_resstatisticsstore.moc"

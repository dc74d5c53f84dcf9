// Reading results back over the day files: which rows a range reads (one day, across midnight and the
// 08:00 day start, a missing or damaged day, today's file), the filters, the buckets of a range and the cycle
// count per bucket, and the search race of the reader thread (a newer search replaces a running one, a
// closed screen drops it).
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <QSignalSpy>
#include <QtTest>

#include "fakeresultclock.h"
#include "messagecapture.h"
#include "resultdayfiles.h"
#include "resultworkdir.h"
#include "results/datathread.h"
#include "results/resultsearch.h"
#include "results/temperaturechartdata.h"

using ResultDayFiles::Cycle;

// ResultFilter is used as a test data column, and addColumn and QFETCH need its type known to the
// meta-type system. The declaration has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(ResultFilter)

namespace {
// The date handed to the reads as today, fixed so that the expected rows do not depend on the
// machine's clock. The tests file its rows in ResStatistics.db and those of earlier days in
// ResStatistics/<date>.db.
const QDate Today(2026, 12, 17);

// Times need their milliseconds: a text that does not fit the format gives an invalid QTime, and
// QDateTime then takes midnight of that day without complaint, so a typing slip moves a cycle
// instead of failing.
QDateTime At(int day, const QString &time)
{
    return QDateTime(QDate(2026, 12, day), QTime::fromString(time, QStringLiteral("hh:mm:ss.zzz")));
}

// A field left at -1 does not filter. That holds for -1 alone: a camera of -2 selects nothing, as
// filtersSelectCameraAndPosition checks.
ResultFilter Range(const QDateTime &start, const QDateTime &end, int camera = -1, int detect = -1, int position = -1)
{
    ResultFilter f;
    f.camera = camera;
    f.detect = detect;
    f.position = position;
    f.start = start;
    f.end = end;
    return f;
}

// Three days of cycles of camera 0, position 0; 12-14 has no file.
void WriteThreeDays()
{
    // QVERIFY in a helper returns from the helper, not from the test that called it. A failed
    // write is recorded, but the caller goes on with fewer files, so the first failure reported is
    // the one to look at.
    QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-15.db"),
                                  {Cycle(At(15, "09:59:00.000"), 0, 0, {1}), Cycle(At(15, "10:00:00.000"), 0, 0, {1}),
                                   Cycle(At(15, "23:59:59.500"), 0, 0, {1})}));
    QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16.db"),
                                  {Cycle(At(16, "00:00:00.000"), 0, 0, {1}), Cycle(At(16, "07:59:00.000"), 0, 0, {1}),
                                   Cycle(At(16, "08:00:00.000"), 0, 0, {1}), Cycle(At(16, "12:00:00.000"), 0, 0, {1})}));
    // Today's cycles at 09:00:00.000 and 09:00:00.500 lie on both sides of a range that ends at
    // 09:00, so a cut made in whole seconds would show up as one row too many.
    QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"),
                                  {Cycle(At(17, "00:30:00.000"), 0, 0, {1}), Cycle(At(17, "08:30:00.000"), 0, 0, {1}),
                                   Cycle(At(17, "09:00:00.000"), 0, 0, {1}), Cycle(At(17, "09:00:00.500"), 0, 0, {1}),
                                   Cycle(At(17, "10:00:00.000"), 0, 0, {1})}));
}

// The same cycle checked again `seconds` after its first check, with new verdicts.
ResultRecord Recheck(const ResultRecord &first, int seconds, const QList<int> &verdicts)
{
    // The cycle start is kept, which is what makes this the same cycle. The time of the check
    // alone moves, so a count by check time instead of cycle start would see two.
    ResultRecord r = Cycle(first.roundStart, first.camera, first.detect, verdicts);
    r.detectStart = first.detectStart.addSecs(seconds);
    return r;
}

// `r` as the cycle hands it for a manual capture or while statistics are off, with the description the
// store gives its row (`reason` after the mark when it has one).
ResultRecord NotCounted(ResultRecord r, const QString &reason = QString())
{
    // Both the flag of the record and the text of its row are set, since the same records are
    // counted live and also written to a day file. With the reason "no new picture" the text is
    // the mark followed by ": no new picture".
    r.counted = false;
    r.description = reason.isEmpty() ? NotCountedMark() : NotCountedMark() + QStringLiteral(": ") + reason;
    return r;
}

// Today's figures of `records` as the screen counts them live, after a restart (read back from
// ResStatistics.db) and in a search of today: {total, NG, the hour of each NG cycle}.
struct Figures
{
    // The -1 defaults cannot equal a real count, so figures that were never filled in do not
    // compare equal by chance. ngCounts has one entry per bucket: over a day by hours, one NG
    // cycle at 12:00 is a 1 at index 12 among 24 entries.
    int total = -1;
    int ng = -1;
    QList<int> ngCounts;
    bool operator==(const Figures &o) const { return total == o.total && ng == o.ng && ngCounts == o.ngCounts; }
};
// QCOMPARE finds this overload through the namespace of Figures and prints it when a comparison
// fails. The text comes from QTest::toString because QCOMPARE frees it with delete[].
char *toString(const Figures &f)
{
    return QTest::toString(QStringLiteral("%1 cycles, %2 NG, NG per bucket %3")
                               .arg(f.total)
                               .arg(f.ng)
                               .arg([&] {
                                   QStringList texts;
                                   for (int n : f.ngCounts)
                                       texts << QString::number(n);
                                   return texts.join(QLatin1Char(' '));
                               }()));
}

// Takes the chart data object itself as well as the buckets of a finished read, so all three ways
// of counting are compared through the same fields.
Figures FiguresOf(const ResultBuckets &b)
{
    return Figures{b.totalCycles, b.ngCycles, b.ngCounts};
}

// The cycle starts read for `filter`, in order.
QStringList CyclesRead(const ResultFilter &filter)
{
    // One text is made per entry, not per cycle; the callers write cycles with a single verdict,
    // so both numbers agree. The return value of ReadResults is not looked at, which lets the
    // tests with a damaged day compare the rows that were still read.
    ResultSearch::RoiResults results;
    ResultSearch::ReadResults(filter, Today, results, {});
    QStringList starts;
    for (const RoiResultEntry &entry : results)
        starts << entry.roundStart.toString(QStringLiteral("dd hh:mm:ss.zzz"));
    return starts;
}
}  // namespace

// QtTest runs a slot once for each row of its _data slot. The tests that write files first make a
// ResultWorkDir, because the names they use are relative, and then write the files before they
// read.
class TestResultSearch : public QObject
{
    Q_OBJECT
private slots:
    void rangeReadsTheDayFiles_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("cycles");
        // 07:59 and 08:00 of the 16th are both in the file of that date: the day start at 08:00
        // does not split the files, midnight does.
        QTest::newRow("inside one day, across the 08:00 day start")
            << At(16, "07:00:00.000") << At(16, "09:00:00.000")
            << QStringList{"16 07:59:00.000", "16 08:00:00.000"};
        QTest::newRow("across midnight, the last second of the day kept")
            << At(15, "23:00:00.000") << At(16, "01:00:00.000")
            << QStringList{"15 23:59:59.500", "16 00:00:00.000"};
        // Both ends belong to the range when rows are read: 10:00:00.000 and 09:00:00.000 are
        // listed, 09:59 on the 15th and 09:00:00.500 on the 17th are not. Counting cycles differs,
        // there a cycle at the end is left to the next range.
        QTest::newRow("two past days and today, cut at both ends")
            << At(15, "10:00:00.000") << At(17, "09:00:00.000")
            << QStringList{"15 10:00:00.000", "15 23:59:59.500", "16 00:00:00.000", "16 07:59:00.000",
                           "16 08:00:00.000", "16 12:00:00.000", "17 00:30:00.000", "17 08:30:00.000",
                           "17 09:00:00.000"};
        // The 14th has no file, which must neither end the read nor keep the 15th from being read
        // up to 11:00.
        QTest::newRow("over a missing day")
            << At(14, "00:00:00.000") << At(15, "11:00:00.000")
            << QStringList{"15 09:59:00.000", "15 10:00:00.000"};
        // A reversed range gives an empty list, although the file holds cycles at 07:59, 08:00 and
        // 12:00 between the two times.
        QTest::newRow("end before start") << At(16, "12:00:00.000") << At(16, "07:00:00.000") << QStringList();
    }
    void rangeReadsTheDayFiles()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, cycles);
        ResultWorkDir dir;
        WriteThreeDays();
        QCOMPARE(CyclesRead(Range(start, end)), cycles);
    }

    void damagedDayIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("this is not a database, just some text of a file");
        // The empty content is a marker: the test then builds a valid SQLite file with a different
        // table, instead of writing the bytes.
        QTest::newRow("a database without res_report") << QByteArray();
    }
    void damagedDayIsSkipped()
    {
        QFETCH(QByteArray, content);
        ResultWorkDir dir;
        WriteThreeDays();
        // The good file goes first. Otherwise CREATE TABLE would merely add a table to it,
        // res_report would still be there, and the day would read normally.
        QFile::remove(QStringLiteral("ResStatistics/2026-12-16.db"));
        if (content.isEmpty()) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(QStringLiteral("ResStatistics/2026-12-16.db"));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE other (a TEXT)")));
            db.close();
            // The handle is cleared before the connection is removed, because Qt warns about a
            // connection still in use as long as a QSqlDatabase copy refers to it. The query was a
            // temporary and is already gone.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else {
            QVERIFY(dir.writeFile(QStringLiteral("ResStatistics/2026-12-16.db"), content));
        }
        // Capturing starts after the files are set up, so the single warning expected below comes
        // from the read.
        MessageCapture messages;
        // The range covers the whole damaged 16th and reaches into the days on both sides, so the
        // rows before and after it prove that the read went on.
        QCOMPARE(CyclesRead(Range(At(15, "23:00:00.000"), At(17, "01:00:00.000"))),
                 (QStringList{"15 23:59:59.500", "17 00:30:00.000"}));
        const QStringList warnings = messages.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(QStringLiteral("2026-12-16.db")));
    }

    // A position checked again in the same cycle, and the edges of a day and of a range: the same rows give
    // the same figures on the live screen, after a restart and in a search.
    void sameFiguresLiveAfterRestartAndInSearch_data()
    {
        QTest::addColumn<QList<ResultRecord>>("records");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("ngHours");
        // The same cycle start once NG and once OK, so that a re-check can change the verdict in
        // either direction. twoMore adds two OK cycles in the same hour, which makes a wrongly
        // split cycle visible in the total.
        const ResultRecord noon = Cycle(At(17, "12:00:00.000"), 0, 0, {0});
        const ResultRecord noonOk = Cycle(At(17, "12:00:00.000"), 0, 0, {1});
        const QList<ResultRecord> twoMore{Cycle(At(17, "12:10:00.000"), 0, 0, {1}),
                                          Cycle(At(17, "12:20:00.000"), 0, 0, {1})};
        // Four records but three cycles: 12:00 with its two checks, 12:10 and 12:20. The later OK
        // does not take back the NG, so hour 12 keeps one NG cycle.
        QTest::newRow("NG, then re-checked OK: the cycle stays NG")
            << (QList<ResultRecord>{noon, Recheck(noon, 20, {1})} + twoMore) << 3 << QList<int>{12};
        QTest::newRow("OK, then re-checked NG: the cycle is NG")
            << (QList<ResultRecord>{noonOk, Recheck(noonOk, 20, {0})} + twoMore) << 3 << QList<int>{12};
        // Another camera's record lies between the two checks of camera 0. A count that compared
        // each record just with the one before it could take the re-check for a new cycle; all
        // three share one start and count once.
        QTest::newRow("re-checked on another camera's entries: still one cycle")
            << QList<ResultRecord>{noonOk, Cycle(At(17, "12:00:00.000"), 1, 0, {1}), Recheck(noonOk, 20, {1})} << 1
            << QList<int>{};
        // The statistics count what the counters count.
        QTest::newRow("a manual capture is left out")
            << QList<ResultRecord>{noonOk, NotCounted(Cycle(At(17, "12:05:00.000"), 0, 1, {0}))} << 1 << QList<int>{};
        // Neither record counts, so the total is 0 and not 1, even though the second one carries
        // an NG verdict. The first has no verdicts at all, which the three ways of counting must
        // also cope with.
        QTest::newRow("a result without a new picture, not counted")
            << QList<ResultRecord>{NotCounted(Cycle(At(17, "13:05:00.000"), 1, 1, {}), QStringLiteral("no new picture")),
                                   NotCounted(Cycle(At(17, "13:05:00.000"), 0, 1, {0}))}
            << 0 << QList<int>{};
        // The NG cycle at 12:00 is among those left out, so both its share of the total and its NG
        // must vanish: the two OK cycles remain.
        QTest::newRow("cycles while statistics were off are left out")
            << (QList<ResultRecord>{NotCounted(noon), NotCounted(Cycle(At(17, "12:01:00.000"), 0, 0, {0}))} + twoMore)
            << 2 << QList<int>{};
        // Covers the last second of the day. The cycle at 23:59:59.600 has to land at index 23,
        // and the one at midnight, given after it, at index 0, so the order of the records must
        // not matter.
        QTest::newRow("a cycle at 23:59:59.600 counts in the last hour")
            << QList<ResultRecord>{Cycle(At(17, "23:59:59.600"), 0, 0, {0}), Cycle(At(17, "00:00:00.000"), 0, 0, {1})}
            << 2 << QList<int>{23};
    }
    void sameFiguresLiveAfterRestartAndInSearch()
    {
        QFETCH(QList<ResultRecord>, records);
        QFETCH(int, total);
        QFETCH(QList<int>, ngHours);
        // ngHours names one hour for each NG cycle, so its size is the NG total, and counting how
        // often each hour occurs gives the 24 expected buckets. {12} becomes a 1 at index 12 and
        // zeros elsewhere.
        Figures expected{total, int(ngHours.size()), QList<int>()};
        for (int h = 0; h < 24; ++h)
            expected.ngCounts << int(ngHours.count(h));
        ResultWorkDir dir;
        // The clock stands on the 17th, later than each record in the data, including the one at
        // 23:59:59.600.
        FakeResultClock clock(At(17, "23:59:59.900"));
        const ResultFilter today = Range(At(17, "00:00:00.000"), At(17, "23:59:59.999"));

        TemperatureChartData live;
        // First way: each record is set and appended before the next one is set, as in a running
        // cycle. No day file has been written at this point, so these figures can come from the
        // records alone.
        for (const ResultRecord &r : records) {
            live.SetCurrentResult(r);
            live.AppendTemperatureSamples();
        }
        // The filter is set first, then the buckets are built, and the cycles are counted into
        // them last. The restarted object below goes through the same order.
        live.SetFilter(today);
        live.BuildTodayBuckets();
        live.CountCyclesPerBucket();
        QCOMPARE(FiguresOf(live), expected);

        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"), records));
        // Second way: a new object knows nothing of the records and has to get them from the file
        // just written. The wait comes before the count, so that the figures do not depend on how
        // far the startup read has got.
        TemperatureChartData restarted;
        restarted.Init();
        restarted.WaitForStartupRead();
        restarted.SetFilter(today);
        restarted.BuildTodayBuckets();
        restarted.CountCyclesPerBucket();
        QCOMPARE(FiguresOf(restarted), expected);

        // Third way: Read is called directly and hands back its output, so no reader thread has to
        // be started or waited for.
        ResultReadRequest request;
        request.filter = today;
        request.resultReadRequested = 1;
        request.today = Today;
        QCOMPARE(FiguresOf(dataThread::Read(request, {}).buckets), expected);
    }

    // A cycle that starts exactly at a range's end belongs to the next range, not to both.
    void cycleAtTheRangeEndCountsInTheNextRange_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("total");
        // The file holds an OK cycle at 12:59:59.600 and an NG cycle at 13:00:00.000. This range
        // counts the first and the next one the second, so adjoining ranges add up to 2 without
        // counting a cycle twice.
        QTest::newRow("ending at 13:00, a whole bucket") << At(16, "12:00:00.000") << At(16, "13:00:00.000") << 1;
        QTest::newRow("from 13:00") << At(16, "13:00:00.000") << At(16, "14:00:00.000") << 1;
        // Half an hour still gets a bucket of 3600 seconds, which would run to 13:30. The 13:00
        // cycle fits that bucket, so the end of the range has to be checked as well as the bucket.
        QTest::newRow("ending at 13:00 inside a bucket") << At(16, "12:30:00.000") << At(16, "13:00:00.000") << 1;
        QTest::newRow("the whole day") << At(16, "00:00:00.000") << At(16, "23:59:59.999") << 2;
    }
    void cycleAtTheRangeEndCountsInTheNextRange()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, total);
        ResultWorkDir dir;
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16.db"),
                                      {Cycle(At(16, "12:59:59.600"), 0, 0, {1}), Cycle(At(16, "13:00:00.000"), 0, 0, {0})}));
        ResultReadRequest request;
        request.filter = Range(start, end);
        request.resultReadRequested = 1;
        request.today = Today;
        const ResultReadOutput output = dataThread::Read(request, {});
        QCOMPARE(output.buckets.totalCycles, total);
        // The NG cycle is the one at 13:00:00.000, so the two ranges that end there expect none
        // and the other two expect one.
        QCOMPARE(output.buckets.ngCycles, start == At(16, "12:00:00.000") || start == At(16, "12:30:00.000") ? 0 : 1);
    }

    // A day filed as <date>_N.db because the name was taken is read with the others of its date, and a
    // damaged one is named for the screen.
    void everyDayFileOfADateIsRead()
    {
        ResultWorkDir dir;
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16.db"), {Cycle(At(16, "09:00:00.000"), 0, 0, {1})}));
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16_1.db"), {Cycle(At(16, "10:00:00.000"), 0, 0, {0})}));
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16_2.db"), {Cycle(At(16, "11:00:00.000"), 0, 0, {1})}));
        // The third extra file has a proper name but is no database, so it must be reported. The
        // next one has a letter where the number belongs, so it must be passed over without a
        // report.
        QVERIFY(dir.writeFile(QStringLiteral("ResStatistics/2026-12-16_3.db"), "no database, only some text here"));
        QVERIFY(dir.writeFile(QStringLiteral("ResStatistics/2026-12-16_x.db"), "not a name of a day file"));
        // Today can have a dated file too. It is read in addition to ResStatistics.db, not in
        // place of it: 07:00 comes from here and 09:00 from there.
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-17.db"), {Cycle(At(17, "07:00:00.000"), 0, 0, {1})}));
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"), {Cycle(At(17, "09:00:00.000"), 0, 0, {1})}));
        QCOMPARE(CyclesRead(Range(At(16, "00:00:00.000"), At(17, "23:00:00.000"))),
                 (QStringList{"16 09:00:00.000", "16 10:00:00.000", "16 11:00:00.000", "17 07:00:00.000",
                              "17 09:00:00.000"}));

        // The capture begins after the first read, so that the warnings checked below belong to
        // the request that follows.
        MessageCapture messages;
        ResultReadRequest request;
        request.filter = Range(At(16, "00:00:00.000"), At(17, "23:00:00.000"));
        request.resultReadRequested = 1;
        request.chartMode = 2;
        request.today = Today;
        const ResultReadOutput output = dataThread::Read(request, {});
        // Three cycles of the 16th, one from each readable file, and two of the 17th. The NG one
        // is in the _1 file, so the NG count also shows that this file was read.
        QCOMPARE(output.buckets.totalCycles, 5);
        QCOMPARE(output.buckets.ngCycles, 1);
        // The key is made of camera, detect position and region index. Each cycle here has a
        // single verdict, so the series holds one point per cycle.
        QCOMPARE(output.series.value(QStringLiteral("C:0_D:0_F:0")).size(), 5);
        // The damaged file is listed once, with its folder, and the _x file does not appear. The
        // warnings are just required to be present, and their number is left open.
        QCOMPARE(output.unreadable, QStringList{QStringLiteral("ResStatistics/2026-12-16_3.db")});
        const QStringList warnings = messages.texts(QtWarningMsg);
        QVERIFY(!warnings.isEmpty());
        QVERIFY(warnings.first().contains(QStringLiteral("2026-12-16_3.db")));
        QVERIFY(warnings.first().contains(QStringLiteral("damaged")));
    }

    // The count made while reading equals the count over all verdicts held in a map, on a generated month
    // of several cameras and positions with NG regions, re-checks, cycles at the edges of days and of the
    // range, and two files of one date.
    void countWhileReadingEqualsTheWalkOverAllVerdicts_data()
    {
        QTest::addColumn<ResultFilter>("filter");
        // Both ends lie inside a day, so the first and the last file are each read in part while
        // those between are read whole.
        const QDateTime from = At(1, "06:30:00.000");
        const QDateTime to = At(17, "10:15:00.000");
        QTest::newRow("all") << Range(from, to);
        QTest::newRow("camera 2") << Range(from, to, 2);
        QTest::newRow("position 1") << Range(from, to, -1, 1);
        QTest::newRow("region 2") << Range(from, to, -1, -1, 2);
        QTest::newRow("camera 1, position 0, region 0") << Range(from, to, 1, 0, 0);
        QTest::newRow("three hours") << Range(At(9, "11:00:00.000"), At(9, "14:00:00.000"));
        // Shorter than one bucket, so both ways of counting must stop at the range end and not at
        // the end of the bucket.
        QTest::newRow("forty-five minutes") << Range(At(9, "11:00:00.000"), At(9, "11:45:00.000"));
    }
    void countWhileReadingEqualsTheWalkOverAllVerdicts()
    {
        QFETCH(ResultFilter, filter);
        ResultWorkDir dir;
        quint32 seed = 7;
        // A linear congruential generator with a fixed seed, so each run gets the same month and a
        // failure can be repeated. The upper bits are used because the low ones repeat quickly. It
        // returns 0 to n - 1; n must be above 0, and the unsigned product may wrap.
        auto random = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % quint32(n));
        };
        for (int day = 1; day <= 17; ++day) {
            QList<ResultRecord> records;
            QList<ResultRecord> beside;
            QDateTime t = At(day, "00:00:00.000").addMSecs(random(900));
            // Cycles follow one another by 1800 to 2399 seconds, so a day gets roughly 36 to 48 of
            // them. The loop ends once a step crosses midnight.
            while (t.date().day() == day) {
                for (int c = 0; c < 3; ++c) {
                    for (int d = 0; d < 2; ++d) {
                        QList<int> verdicts;
                        for (int j = 0; j < 3; ++j)
                            verdicts << (random(12) == 0 ? 0 : 1);
                        ResultRecord r = Cycle(t, c, d, verdicts);
                        // The checks of a cycle are 300 ms apart: camera 0, position 0 is checked
                        // 100 ms after the cycle start and camera 2, position 1 after 100 + 300 *
                        // 5 = 1600 ms.
                        r.detectStart = t.addMSecs(100 + 300 * (2 * c + d));
                        (random(9) == 0 ? beside : records) << r;
                        // The re-check goes to the main file even when the first check went to the
                        // one beside it. The verdicts of one cycle can thus be spread over two
                        // files, and must still make one cycle.
                        if (random(15) == 0)
                            records << Recheck(r, 4, {1, random(2), 1});
                    }
                }
                t = t.addSecs(1800 + random(600));
            }
            // Each day ends with an NG cycle in its last second, where rounding to whole seconds
            // or an early cut at the day's end would lose it.
            records << Cycle(At(day, "23:59:59.600"), 0, 0, {0, 1, 1});
            const QString name = At(day, "00:00:00.000").toString(QStringLiteral("yyyy-MM-dd"));
            // The last day is today and goes to ResStatistics.db, yet its second file is named by
            // date like the others, so today is also read from two places.
            QVERIFY(ResultDayFiles::Write(day == 17 ? QStringLiteral("ResStatistics.db")
                                                    : QStringLiteral("ResStatistics/%1.db").arg(name),
                                          records));
            QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/%1_1.db").arg(name), beside));
        }
        // The slow way serves as the reference: all verdicts are first collected, and the buckets
        // are then counted from them in one go.
        ResultSearch::RoiResults all;
        QVERIFY(ResultSearch::ReadResults(filter, Today, all, {}));
        ResultBuckets walk;
        walk.BuildRangeBuckets(filter);
        walk.CountCyclesPerBucket(filter, all);
        // Without this, two counts that both found nothing would agree and the test would prove
        // nothing.
        QVERIFY(walk.totalCycles > 0);

        // No buckets are built for this object beforehand; CountResults has to set them up from
        // the filter itself, which is why the labels are compared along with the counts.
        ResultBuckets fast;
        QVERIFY(ResultSearch::CountResults(filter, Today, fast, {}));
        QCOMPARE(fast.totalCycles, walk.totalCycles);
        QCOMPARE(fast.ngCycles, walk.ngCycles);
        QCOMPARE(fast.okCounts, walk.okCounts);
        QCOMPARE(fast.ngCounts, walk.ngCounts);
        QCOMPARE(fast.bucketLabels, walk.bucketLabels);
        QCOMPARE(fast.ngRate, walk.ngRate);
    }

    // More rows than one batch: every row is read once.
    void batchesReadEveryRowOnce()
    {
        ResultWorkDir dir;
        QList<ResultRecord> records;
        // Two full batches and a rest of seven, so both a batch boundary and a last batch that is
        // not full are passed. Rows are one second apart from 08:00, so the count must stay below
        // 57600 or they would run past midnight.
        const int count = ResultSearch::RowsPerBatch * 2 + 7;
        for (int i = 0; i < count; ++i)
            records << Cycle(At(17, "08:00:00.000").addSecs(i), 0, 0, {1});
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"), records));
        QCOMPARE(CyclesRead(Range(At(17, "00:00:00.000"), At(17, "23:59:59.999"))).size(), count);
    }

    void filtersSelectCameraAndPosition_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("detect");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << -1 << -1 << 4;
        QTest::newRow("camera 1") << 1 << -1 << 2;
        QTest::newRow("position 1") << -1 << 1 << 2;
        QTest::newRow("camera 1, position 0") << 1 << 0 << 1;
        // Guards the difference between "not filtered" and "less than zero": a test for a negative
        // camera instead of -1 would return all four rows here.
        QTest::newRow("camera below -1: nothing") << -2 << -1 << 0;
    }
    void filtersSelectCameraAndPosition()
    {
        QFETCH(int, camera);
        QFETCH(int, detect);
        QFETCH(int, rows);
        ResultWorkDir dir;
        // Two cameras with two positions each, all in one cycle with one verdict apiece. Fixing
        // the camera or the position halves the four rows, fixing both leaves one.
        const QDateTime t = At(17, "09:00:00.000");
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"),
                                      {Cycle(t, 0, 0, {1}), Cycle(t, 0, 1, {1}), Cycle(t, 1, 0, {1}),
                                       Cycle(t, 1, 1, {1})}));
        ResultSearch::RoiResults results;
        ResultSearch::ReadResults(Range(t.addSecs(-60), t.addSecs(60), camera, detect), Today, results, {});
        QCOMPARE(results.size(), rows);
    }

    void temperaturesOfOnePosition()
    {
        ResultWorkDir dir;
        const QDateTime t = At(17, "09:00:00.000");
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"),
                                      {Cycle(t, 0, 0, {1, 1, 1}, 95), Cycle(t.addSecs(5), 0, 0, {1, 1, 1}, 97)}));
        ResultSearch::Series series;
        // Three regions are written per cycle and the filter picks index 2, so exactly one series
        // must come back, with F:2 in its key.
        ResultSearch::ReadTemperatures(Range(t.addSecs(-60), t.addSecs(60), -1, -1, 2), Today, series, {});
        QCOMPARE(series.keys(), QStringList{QStringLiteral("C:0_D:0_F:2")});
        const QVector<QPointF> points = series.value(QStringLiteral("C:0_D:0_F:2"));
        QCOMPARE(points.size(), 2);
        // The x value is in whole seconds: 5700 ms after a full second falls to 5 seconds after
        // it. The y value is the temperature given to the second cycle.
        QCOMPARE(points.at(1), QPointF(double(t.addMSecs(5700).toSecsSinceEpoch()), 97.0));
    }

    void rangeBuckets_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("buckets");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("lastStart");
        // 47 hours are 169200 seconds, and a 24th of that is 7050. The last bucket starts 23 *
        // 7050 = 162150 seconds, or 45:02:30, after 10:00 on the 15th, which is 07:02:30 on the
        // 17th.
        QTest::newRow("47 hours: 24 buckets") << At(15, "10:00:00.000") << At(17, "09:00:00.000") << 24 << 7050.0
                                              << "12-17 07:02:30";
        // Short ranges use hour buckets, and a begun hour gets its own: 90 minutes make two, the
        // second from 09:00.
        QTest::newRow("90 minutes: 2 buckets") << At(17, "08:00:00.000") << At(17, "09:30:00.000") << 2 << 3600.0
                                               << "12-17 09:00:00";
        QTest::newRow("30 minutes: 1 bucket") << At(17, "08:00:00.000") << At(17, "08:30:00.000") << 1 << 3600.0
                                              << "12-17 08:00:00";
        // An empty range still has one labelled bucket, so the labels are never an empty list for
        // these ranges and last() below is valid.
        QTest::newRow("start equal to end: 1 bucket") << At(17, "08:00:00.000") << At(17, "08:00:00.000") << 1
                                                      << 3600.0 << "12-17 08:00:00";
    }
    void rangeBuckets()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, buckets);
        QFETCH(double, seconds);
        QFETCH(QString, lastStart);
        ResultBuckets b;
        b.BuildRangeBuckets(Range(start, end));
        QCOMPARE(b.bucketLabels.at(0).size(), buckets);
        QCOMPARE(b.bucketLabels.at(1).size(), buckets);
        QCOMPARE(b.bucketSeconds, seconds);
        QCOMPARE(b.bucketLabels.at(0).last(), lastStart);
        // The end label of the last bucket is cut to the range: for 08:00 to 09:30 it reads 09:30,
        // not 10:00 as its 3600 seconds would give.
        QCOMPARE(b.bucketLabels.at(1).last(), end.toString(QStringLiteral("MM-dd hh:mm:ss")));
    }

    void cycleCounts_data()
    {
        QTest::addColumn<ResultFilter>("filter");
        QTest::addColumn<QList<ResultRecord>>("records");
        QTest::addColumn<QList<int>>("ok");
        QTest::addColumn<QList<int>>("ng");
        QTest::addColumn<double>("rate");
        const QDateTime h8 = At(17, "08:10:00.000");
        const QDateTime h9 = At(17, "09:10:00.000");
        // One millisecond short of three hours, which still rounds up to three buckets, so the
        // expected lists have three entries.
        const ResultFilter threeHours = Range(At(17, "08:00:00.000"), At(17, "10:59:59.999"));
        QTest::newRow("OK, NG, OK in one cycle: one NG cycle")
            << threeHours << QList<ResultRecord>{Cycle(h8, 0, 0, {1, 0, 1})} << QList<int>{0, 0, 0}
            << QList<int>{1, 0, 0} << 100.0;
        QTest::newRow("two NG regions in one cycle: one NG cycle")
            << threeHours << QList<ResultRecord>{Cycle(h8, 0, 0, {0, 0})} << QList<int>{0, 0, 0}
            << QList<int>{1, 0, 0} << 100.0;
        // The rate is taken over cycles, not regions: one NG cycle of two gives 50, while one NG
        // verdict of four would give 25.
        QTest::newRow("an OK and an NG region in one cycle: one NG cycle")
            << threeHours << QList<ResultRecord>{Cycle(h8, 0, 0, {1, 0}), Cycle(h9, 0, 0, {1, 1})}
            << QList<int>{0, 1, 0} << QList<int>{1, 0, 0} << 50.0;
        // Both records belong to the same cycle, which would be NG with both cameras counted. The
        // filter has to drop camera 1's verdict before the cycle is judged.
        QTest::newRow("cameras apart: camera 0 OK with filter camera 0")
            << Range(threeHours.start, threeHours.end, 0)
            << QList<ResultRecord>{Cycle(h8, 0, 0, {1}), Cycle(h8, 1, 0, {0})} << QList<int>{1, 0, 0}
            << QList<int>{0, 0, 0} << 0.0;
        QTest::newRow("by hour: 2 OK at 8, 1 NG at 9")
            << threeHours
            << QList<ResultRecord>{Cycle(h8, 0, 0, {1}), Cycle(h8.addSecs(5), 0, 0, {1}), Cycle(h9, 0, 0, {0})}
            << QList<int>{2, 0, 0} << QList<int>{0, 1, 0} << 100.0 / 3;
        QTest::newRow("no cycle: rate 0, not a division by zero")
            << threeHours << QList<ResultRecord>{} << QList<int>{0, 0, 0} << QList<int>{0, 0, 0} << 0.0;
        // Unlike the labels, which show one bucket for such a range, the count lists are expected
        // to stay empty, and the cycle lying exactly on both ends is not counted.
        QTest::newRow("start equal to end: nothing counted")
            << Range(h8, h8) << QList<ResultRecord>{Cycle(h8, 0, 0, {0})} << QList<int>{} << QList<int>{} << 0.0;
        // Thirteen regions, all OK but the one at index 12, so the next two rows can tell that
        // region from the one at index 1.
        QList<int> thirteen;
        for (int i = 0; i < 13; ++i)
            thirteen << (i == 12 ? 0 : 1);
        const ResultRecord twelve = Cycle(h8, 0, 0, thirteen);
        QTest::newRow("position 12 matches filter 12")
            << Range(threeHours.start, threeHours.end, -1, -1, 12) << QList<ResultRecord>{twelve}
            << QList<int>{0, 0, 0} << QList<int>{1, 0, 0} << 100.0;
        // The same cycle is OK when region 1 alone is asked for. A match on the beginning of the
        // key text would take 12 for 1 and report NG.
        QTest::newRow("position 1 is not position 12")
            << Range(threeHours.start, threeHours.end, -1, -1, 1) << QList<ResultRecord>{twelve}
            << QList<int>{1, 0, 0} << QList<int>{0, 0, 0} << 0.0;
    }
    void cycleCounts()
    {
        QFETCH(ResultFilter, filter);
        QFETCH(QList<ResultRecord>, records);
        QFETCH(QList<int>, ok);
        QFETCH(QList<int>, ng);
        QFETCH(double, rate);
        // The verdicts are put in by hand under the same keys the chart data uses, without any
        // file, so a failure here points at the counting and not at the reading.
        ResultBuckets::RoiResults results;
        for (const ResultRecord &r : records) {
            const QString round = r.roundStart.toString(ResultTimeFormat());
            for (int j = 0; j < r.roiResults.size(); ++j)
                results.insert(TemperatureChartData::RoiResultKey(round, r.camera, r.detect, j),
                               RoiResultEntry(r.roiResults[j], r.detectStart, r.roundStart));
        }
        ResultBuckets b;
        b.BuildRangeBuckets(filter);
        b.CountCyclesPerBucket(filter, results);
        QCOMPARE(b.okCounts, ok);
        QCOMPARE(b.ngCounts, ng);
        QCOMPARE(b.ngRate, rate);
        // Every cycle once in the totals, whatever its entries.
        int okSum = 0;
        int ngSum = 0;
        for (int i = 0; i < ok.size(); ++i) {
            okSum += ok.at(i);
            ngSum += ng.at(i);
        }
        QCOMPARE(b.totalCycles, okSum + ngSum);
        QCOMPARE(b.ngCycles, ngSum);
    }

    // Over a week of day files the buckets are 24 equal parts, and a cycle counts where it started.
    void countsByDay()
    {
        ResultWorkDir dir;
        FakeResultClock clock(At(17, "12:00:00.000"));
        // Day d gets d - 9 cycles, from 1 on the 10th to 7 on the 16th, 28 together. The first of
        // each day is NG, which makes 7, and the differing numbers would reveal a day that was
        // skipped or read twice.
        for (int day = 10; day <= 16; ++day) {
            QList<ResultRecord> records;
            for (int i = 0; i < day - 9; ++i)
                records << Cycle(At(day, "09:00:00.000").addSecs(60 * i), 0, 0, {i == 0 ? 0 : 1});
            QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-%1.db").arg(day), records));
        }
        ResultReadRequest request;
        request.filter = Range(At(10, "00:00:00.000"), At(17, "00:00:00.000"));
        request.resultReadRequested = 1;
        request.today = Today;
        const ResultReadOutput output = dataThread::Read(request, {});
        QVERIFY(output.resultsRead);
        QCOMPARE(output.buckets.bucketSeconds, 7.0 * 86400 / 24);
        QCOMPARE(output.buckets.totalCycles, 28);
        QCOMPARE(output.buckets.ngCycles, 7);
        // 7-hour buckets: the NG cycles of the 10th and 11th at 09:00 fall into buckets 1 and 4.
        QCOMPARE(output.buckets.ngCounts.mid(0, 5), (QList<int>{0, 1, 0, 0, 1}));
    }

    // A search started while one runs replaces it; a closed screen drops it; a later search works again.
    void searchRace()
    {
        ResultWorkDir dir;
        FakeResultClock clock(At(17, "12:00:00.000"));
        const QDateTime t = At(17, "09:00:00.000");
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"),
                                      {Cycle(t, 0, 0, {1}), Cycle(t.addSecs(5), 1, 0, {0})}));
        TemperatureChartData data;
        // The two semaphores give the test control over the reader: it signals entered on reaching
        // the hook and then waits for release. The searches can so be made to overlap without
        // relying on delays.
        QSemaphore entered;
        QSemaphore release;
        // Written by the test and read in the hook on the reader's side, hence atomic.
        std::atomic<bool> hold{true};
        data.Reader()->SetReadHook([&] {
            if (!hold)
                return;
            entered.release();
            release.acquire();
        });
        QSignalSpy finished(data.Reader(), &dataThread::readResFinished);
        data.resultReadRequested = 1;

        data.SetFilter(Range(t.addSecs(-3600), t.addSecs(3600), 0));
        data.StartRead();
        // The second search may start once the first is known to be held in the hook; otherwise it
        // could come before the first had begun, and nothing would be replaced.
        QVERIFY(entered.tryAcquire(1, 5000));
        data.SetFilter(Range(t.addSecs(-3600), t.addSecs(3600), 1));
        // Cleared before the second search starts, because a single release is given below. If the
        // second search also stopped in the hook, it would have no permit to go on.
        hold = false;
        data.StartRead();
        release.release();
        QVERIFY(finished.wait(5000));
        // Gives a late signal from the replaced search time to arrive. Without the pause the count
        // of 1 could be checked before a second signal was delivered.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(data.totalCycles, 1);
        QCOMPARE(data.ngCycles, 1);  // camera 1's cycle, not camera 0's

        hold = true;
        data.StartRead();
        QVERIFY(entered.tryAcquire(1, 5000));
        // The read is dropped while it is held in the hook, so it is certainly still running at
        // that moment and is let go just afterwards.
        data.CancelRead();
        release.release();
        // First the reader has to come to rest, then a short wait follows; the count staying at 1
        // shows that the dropped search announced no result.
        QTRY_VERIFY(!data.ReadRunning());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);

        // The last search runs through without a stop and without a camera filter, so it finds
        // both cycles. This shows that a cancel does not stay in force for later searches.
        hold = false;
        data.SetFilter(Range(t.addSecs(-3600), t.addSecs(3600)));
        data.StartRead();
        QVERIFY(finished.wait(5000));
        QCOMPARE(data.totalCycles, 2);
    }
};

// Runs with a QCoreApplication and no window system, which still provides the event loop the
// signal waits need. The moc file is included after it because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_GUILESS_MAIN(TestResultSearch)
#include "tst_resultsearch.moc"

// The result recorder: row format and detail arrays, the queue behind the start-up read, today's series and
// per-ROI verdicts across a restart, live samples and the regular-recording mark.
#include <QDir>
#include <QMutex>
#include <QSemaphore>
#include <QtTest>

#include "core/system/databasefile.h"

#include "core/system/globals.h"
#include "fakeresultclock.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/temperaturechartdata.h"
#include "resultworkdir.h"
#include "sqliteprobe.h"

namespace {
// A fixed day shared by the fake clock and the records, so what counts as today does not depend on
// when the tests run.
const QDate Today(2026, 12, 17);

// Builds one cycle at one position. The position's start lies 700 ms after the cycle's, so a test
// can tell which of the two times was used.
ResultRecord Record(int camera, int detect, const QDateTime &round, QList<QList<int>> details, QList<int> results)
{
    ResultRecord r;
    r.camera = camera;
    r.detect = detect;
    r.roundStart = round;
    r.detectStart = round.addMSecs(700);
    // One NG ROI makes the whole position NG: {1, 0} gives 0, while an empty list gives 1. This
    // has to be worked out before the list is moved into the record below.
    r.result = results.contains(0) ? 0 : 1;
    r.roiDetails = std::move(details);
    r.roiResults = std::move(results);
    return r;
}

// The order of calls for one cycle: the record is made current first, because the samples and the
// row are both taken from the current record.
void Store(TemperatureChartData &data, const ResultRecord &r)
{
    data.SetCurrentResult(r);
    data.AppendTemperatureSamples();
    data.InsertResult();
}

// Drains the writer first, so rows already handed to it are in the file when it is read. The tests
// use column numbers: 0 is the camera, 5 the result and 6 the description.
QList<QVariantList> StoredRows()
{
    ResultWriter::instance()->Drain();
    return SqliteProbe::Rows(QStringLiteral("ResStatistics.db"),
                             QStringLiteral("SELECT idx_camera, idx_detect, roundstart, roi_detail, roi_result, "
                                            "result, description FROM res_report ORDER BY idx"));
}

// Waiting for the read is not enough. Inserts are allowed only after its end has been handled, so
// the event loop is run until then.
void StartAndWait(TemperatureChartData &data)
{
    data.Init();
    data.WaitForStartupRead();
    QTRY_VERIFY(data.InsertsAllowed());
}
}  // namespace

// The recorder passes its rows to the one shared ResultWriter, so the tests that store rows work
// in their own ResultWorkDir. Tests that look at samples, verdicts or the timer leave out Init and
// need no database.
class TestTemperatureChartData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!FailImageMutex)
            FailImageMutex = new QMutex;
    }

    void detailEntryPerFunctionCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("perRoiParams");
        QTest::addColumn<QString>("json");  // "none": no entry

        // A holds two bytes: 50 << 8 | 7 is 12807, with 7 low and 50 high. The entry is the code,
        // the measured 350, B, C, then the low byte and the high byte.
        QTest::newRow("spot: B, C and the two bytes of A") << 1 << (50 << 8 | 7) << 80 << 500 << false
                                                           << "[[1,350,80,500,7,50]]";
        // Only the low 16 bits of A and B count, read as signed: 0x005A is 90 and 0xFFEC is -20.
        // The upper halves are filled to show that they are ignored.
        QTest::newRow("temperature: low halves signed") << 9 << int(0x1234005A) << int(0x7777FFEC) << 120 << false
                                                        << "[[9,350,-20,120,90]]";
        // Codes 4 to 7 give an entry without values, so the ROI keeps its place in the outer
        // array. That differs from the "none" rows below, where the ROI gets no entry at all.
        QTest::newRow("black-spot area") << 4 << 1 << 2 << 3 << false << "[[]]";
        QTest::newRow("white-spot area") << 5 << 1 << 2 << 3 << false << "[[]]";
        QTest::newRow("similarity") << 6 << 1 << 2 << 3 << false << "[[]]";
        QTest::newRow("white-spot count") << 7 << 1 << 2 << 3 << false << "[[]]";
        // The fourth number is the alarm area. Without the ROI's own parameters it is the system's
        // 150, passed by the test; with them, as in the next row, it is C, here 33.
        QTest::newRow("defect with the system alarm area") << 0 << 11 << 22 << 33 << false << "[[0,350,22,150,11]]";
        QTest::newRow("defect with the ROI's own area") << 0 << 11 << 22 << 33 << true << "[[0,350,22,33,11]]";
        QTest::newRow("defect variant 8") << 8 << 11 << 22 << 33 << false << "[[8,350,22,150,11]]";
        QTest::newRow("defect variant 11") << 11 << 11 << 22 << 33 << true << "[[11,350,22,33,11]]";
        // A code the recorder does not know still leaves an entry in the defect form, so the ROI
        // does not vanish from the row.
        QTest::newRow("unknown code recorded like a defect") << 42 << 11 << 22 << 33 << false << "[[42,350,22,150,11]]";
        QTest::newRow("negative code recorded like a defect") << -1 << 11 << 22 << 33 << true << "[[-1,350,22,33,11]]";
        QTest::newRow("ignore area") << 2 << 1 << 2 << 3 << false << "none";
        QTest::newRow("target positioning") << 3 << 1 << 2 << 3 << false << "none";
        QTest::newRow("angle correction") << 10 << 1 << 2 << 3 << false << "none";
    }

    void detailEntryPerFunctionCode()
    {
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(bool, perRoiParams);
        QFETCH(QString, json);
        const std::optional<QList<int>> entry = RoiDetailFor(code, 350, a, b, c, perRoiParams, 150);
        // An empty list and no entry are different answers: the optional is unset only for the
        // "none" rows.
        QCOMPARE(entry.has_value(), json != QLatin1String("none"));
        if (entry)
            QCOMPARE(RoiDetailsToJson({*entry}), json);
    }

    void rowFormat()
    {
        ResultRecord r = Record(3, 1, QDateTime(Today, QTime(8, 15, 2, 45)),
                                {{1, 350, 80, 500, 0, 50}, {9, 92, 80, 120, 90}}, {1, 0});
        r.description = QStringLiteral("Regular recording");
        const ResultRow row = MakeResultRow(r);
        // Milliseconds are padded to three digits, 45 to .045, which keeps the texts in time order
        // when they are compared as strings. The position's start is 700 ms later, so .745.
        QCOMPARE(row.roundStart, QStringLiteral("2026-12-17 08:15:02.045"));
        QCOMPARE(row.detectStart, QStringLiteral("2026-12-17 08:15:02.745"));
        QCOMPARE(row.camera, 3);
        QCOMPARE(row.detect, 1);
        QCOMPARE(row.roiDetail, QStringLiteral("[[1,350,80,500,0,50],[9,92,80,120,90]]"));
        QCOMPARE(row.roiResult, QStringLiteral("[1,0]"));
        QCOMPARE(row.result, 0);
        QCOMPARE(row.description, QStringLiteral("Regular recording"));
        // ROIs without values still show up as empty brackets, so position i in the array remains
        // ROI i.
        QCOMPARE(RoiDetailsToJson({{}, {}}), QStringLiteral("[[],[]]"));
    }

    void rowsDuringTheStartupReadWaitAndKeepTheirOrder()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Today, QTime(10, 0)));
        // Declared before the recorder so that it is destroyed after it, as the hook holds a
        // reference to it.
        QSemaphore gate;
        TemperatureChartData data;
        // Holds the start-up read back until the gate is released, so the three rows below surely
        // come while it is still running. The limit of ten seconds lets a failed test end instead
        // of hanging.
        data.SetStartupReadHook([&gate] { gate.tryAcquire(1, 10000); });
        data.Init();
        const QDateTime round(Today, QTime(10, 0, 1));
        for (int camera = 0; camera < 3; ++camera)
            Store(data, Record(camera, 0, round, {{0, 5, 1, 2, 3}}, {1}));
        QVERIFY(!data.InsertsAllowed());
        QCOMPARE(data.QueuedRows(), 3);
        // StoredRows has drained the writer, so an empty table means the rows were held in the
        // recorder and not yet passed on.
        QVERIFY(StoredRows().isEmpty());

        gate.release();
        QTRY_VERIFY(data.InsertsAllowed() && data.QueuedRows() == 0);
        // Stored after the queue has been emptied, so this row takes the direct way and must still
        // come fourth.
        Store(data, Record(3, 0, round, {{0, 5, 1, 2, 3}}, {0}));
        const QList<QVariantList> rows = StoredRows();
        QCOMPARE(rows.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rows[i][0].toInt(), i);
        // The mark is set from the start: every row recorded before the first write is a regular recording.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows[i][6].toString(), QStringLiteral("Regular recording"));
        QCOMPARE(rows[3][6].toString(), QString(""));
        QCOMPARE(rows[3][5].toInt(), 0);
    }

    void todayIsReadBackAfterARestart()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Today, QTime(10, 0)));
        const QDateTime round(Today, QTime(9, 30, 0, 250));
        {
            // The first recorder is gone at the end of this block, so what the second one knows
            // can only come from the file.
            TemperatureChartData before;
            StartAndWait(before);
            Store(before, Record(0, 1, round, {{9, 92, 80, 120, 90}, {}}, {1, 0}));
            Store(before, Record(1, 0, round, {{1, 350, 80, 500, 0, 50}}, {0}));
            // Today's too: a cycle in the last second of the day. Not today's: one of yesterday.
            Store(before, Record(2, 0, QDateTime(Today, QTime(23, 59, 59, 500)), {{9, 50, 0, 0, 0}}, {1}));
            Store(before, Record(3, 0, round.addDays(-1), {{9, 60, 0, 0, 0}}, {1}));
            // Reading the rows also drains the writer, so all four are in the file before the
            // second recorder reads it.
            QCOMPARE(StoredRows().size(), 4);
        }
        TemperatureChartData after;
        StartAndWait(after);

        const TemperatureChartData::Series series = after.TodaySeries();
        // Read back, every ROI of today's rows gets a series, even one without a temperature.
        // Camera 3 is missing because its cycle was yesterday.
        QCOMPARE(series.keys(), (QStringList{"C:0_D:1_F:0", "C:0_D:1_F:1", "C:1_D:0_F:0", "C:2_D:0_F:0"}));
        // A point's x is the position's start in whole seconds: 09:30:00.250 plus 700 ms is
        // 09:30:00.950, which counts as 09:30:00.
        const double x = double(round.addMSecs(700).toSecsSinceEpoch());
        QCOMPARE(series.value("C:0_D:1_F:0"), (QVector<QPointF>{QPointF(x, 92)}));
        QVERIFY(series.value("C:0_D:1_F:1").isEmpty());
        // Only entries with code 9 give points, so the spot measurement with code 1 leaves its
        // series empty.
        QVERIFY(series.value("C:1_D:0_F:0").isEmpty());

        const TemperatureChartData::RoiResults results = after.TodayRoiResults();
        const QString t = round.toString(ResultTimeFormat());
        const QString last = QDateTime(Today, QTime(23, 59, 59, 500)).toString(ResultTimeFormat());
        using Key = RoiVerdictKey;
        // The keys carry the cycle's start, not the position's, and come in the order of time,
        // camera, position and ROI.
        QCOMPARE(results.keys(), (QList<Key>{Key(t, 0, 1, 0), Key(t, 0, 1, 1), Key(t, 1, 0, 0), Key(last, 2, 0, 0)}));
        const RoiResultEntry ng = results.value(Key(t, 0, 1, 1));
        QCOMPARE(ng.verdict, 0);
        QCOMPARE(ng.roundStart, round);
        QCOMPARE(ng.detectStart, round.addMSecs(700));
        QCOMPARE(results.value(Key(t, 1, 0, 0)).verdict, 0);
        QCOMPARE(results.value(Key(t, 0, 1, 0)).verdict, 1);
    }

    void liveSamplesAndVerdicts()
    {
        TemperatureChartData data;
        const QDateTime round(Today, QTime(11, 0));
        // Without ROI results there is nothing to judge, so no verdict may appear.
        data.SetCurrentResult(Record(0, 0, round, {}, {}));
        data.AppendTemperatureSamples();
        QVERIFY(data.TodayRoiResults().isEmpty());

        // Three ROIs with one temperature among them: three verdicts come from this record, but
        // just ROI 0 gets a series.
        data.SetCurrentResult(Record(2, 1, round, {{9, 70, 0, 0, 0}, {4}, {}}, {0, 1, 1}));
        data.AppendTemperatureSamples();
        // A re-check of the same cycle keeps the first verdicts.
        data.SetCurrentResult(Record(2, 1, round, {{9, 75, 0, 0, 0}, {4}, {}}, {1, 1, 1}));
        data.AppendTemperatureSamples();

        const double x = double(round.addMSecs(700).toSecsSinceEpoch());
        // The re-check adds its temperature as a second point at the same x, although it leaves
        // the verdict alone.
        const QVector<QPointF> points{QPointF(x, 70), QPointF(x, 75)};
        QCOMPARE(data.TodaySeries().keys(), QStringList{"C:2_D:1_F:0"});
        QCOMPARE(data.TodaySeries().value("C:2_D:1_F:0"), points);
        QCOMPARE(data.PendingSeries().value("C:2_D:1_F:0"), points);
        const RoiVerdictKey key = TemperatureChartData::RoiResultKey(round.toString(ResultTimeFormat()), 2, 1, 0);
        QCOMPARE(key.camera, qint16(2));
        QCOMPARE(key.detect, qint16(1));
        QCOMPARE(key.roi, 0);
        QCOMPARE(key.time, 20261217110000000LL);  // 2026-12-17 11:00:00.000
        QCOMPARE(data.TodayRoiResults().size(), 3);
        // Still NG, although the re-check reported 1 for this ROI.
        QCOMPARE(data.TodayRoiResults().value(key).verdict, 0);

        data.ClearPendingSamples();
        QVERIFY(data.PendingSeries().isEmpty());
        // The pending samples are a separate list: emptying it must not take points from today's
        // series.
        QCOMPARE(data.TodaySeries().value("C:2_D:1_F:0").size(), 2);
        // In this mode the getter returns the search's series and not today's, so the key inserted
        // by hand is the one that comes back.
        data.chartMode = 2;
        data.searchSeries.insert("C:0_D:0_F:0", {});
        QCOMPARE(data.GetTemperatureSeries().keys(), QStringList{"C:0_D:0_F:0"});
    }

    // A verdict's key reads the stored time into one number that orders like the text; a time of any
    // other form has none.
    void verdictKeyTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("digits");
        QTest::newRow("stored form") << "2026-12-17 08:15:02.045" << 20261217081502045LL;
        QTest::newRow("last of the day") << "2026-12-17 23:59:59.999" << 20261217235959999LL;
        // -1 marks a time that could not be read. HasTime tells such keys from real ones, whose
        // number is 0 or more.
        QTest::newRow("empty: invalid cycle start") << "" << -1LL;
        QTest::newRow("no milliseconds") << "2026-12-17 08:15:02" << -1LL;
        QTest::newRow("ISO separator") << "2026-12-17T08:15:02.045" << -1LL;
        QTest::newRow("letter among the digits") << "2026-12-17 08:15:0x.045" << -1LL;
    }
    void verdictKeyTime()
    {
        QFETCH(QString, text);
        QFETCH(qint64, digits);
        QCOMPARE(RoiVerdictKey::TimeDigits(text), digits);
        QCOMPARE(RoiVerdictKey(text, 1, 2, 3).HasTime(), digits >= 0);
    }

    // Keys order by time, then camera, position and ROI, as the day's map and a search walk them.
    void verdictKeysOrderLikeTheTime_data()
    {
        QTest::addColumn<QString>("earlierTime");
        QTest::addColumn<QList<int>>("earlier");  // camera, detect, ROI
        QTest::addColumn<QString>("laterTime");
        QTest::addColumn<QList<int>>("later");
        const QString t = QStringLiteral("2026-12-17 08:15:02.045");
        // In each row the fields that rank lower are larger on the earlier side. Here {7, 7, 9}
        // must still come before {0, 0, 0}, because a millisecond outweighs camera, position and
        // ROI.
        QTest::newRow("a millisecond later") << t << QList<int>{7, 7, 9} << "2026-12-17 08:15:02.046"
                                             << QList<int>{0, 0, 0};
        QTest::newRow("the next day") << "2026-12-17 23:59:59.999" << QList<int>{5, 1, 0}
                                      << "2026-12-18 00:00:00.000" << QList<int>{0, 0, 0};
        QTest::newRow("same time, next camera") << t << QList<int>{1, 7, 9} << t << QList<int>{2, 0, 0};
        QTest::newRow("same camera, next position") << t << QList<int>{3, 1, 9} << t << QList<int>{3, 2, 0};
        QTest::newRow("same position, next ROI") << t << QList<int>{3, 2, 4} << t << QList<int>{3, 2, 5};
    }
    void verdictKeysOrderLikeTheTime()
    {
        QFETCH(QString, earlierTime);
        QFETCH(QList<int>, earlier);
        QFETCH(QString, laterTime);
        QFETCH(QList<int>, later);
        const RoiVerdictKey a(earlierTime, earlier[0], earlier[1], earlier[2]);
        const RoiVerdictKey b(laterTime, later[0], later[1], later[2]);
        QVERIFY(a < b);
        QVERIFY(!(b < a));
        QVERIFY(a != b);
        // A sorted map needs a strict order, in which no key is less than itself; otherwise it
        // could miss an entry it holds.
        QVERIFY(!(a < a));
        QCOMPARE(a, RoiVerdictKey(earlierTime, earlier[0], earlier[1], earlier[2]));
    }

    // Today's verdicts, gathered live, count each cycle once per camera, position and ROI chosen, in the
    // hour of its start; cameras, positions and ROIs past 9 keep apart.
    void todaysVerdictsCountByCameraPositionAndRoi_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("detect");
        QTest::addColumn<int>("roi");
        QTest::addColumn<int>("ok8");
        QTest::addColumn<int>("ng8");
        QTest::addColumn<int>("ok9");
        QTest::addColumn<int>("ng9");
        // -1 means any. Three positions were judged in the cycle of 8:20 and two of them are NG,
        // so together they count as one NG cycle, not as three. The cycle of 9:40 is OK.
        QTest::newRow("everything: one cycle at 8") << -1 << -1 << -1 << 0 << 1 << 1 << 0;
        QTest::newRow("camera 7") << 7 << -1 << -1 << 0 << 1 << 1 << 0;
        // The NG of camera 7 lies at position 5. At position 1 both of its cycles are OK, so each
        // hour shows one.
        QTest::newRow("camera 7, position 1") << 7 << 1 << -1 << 1 << 0 << 1 << 0;
        // ROI 12 is the only NG of the thirteen. The next row asks for ROI 2, which must stay OK,
        // so the two numbers may not be mixed up.
        QTest::newRow("camera 7, position 5, ROI 12") << 7 << 5 << 12 << 0 << 1 << 0 << 0;
        QTest::newRow("camera 7, position 5, ROI 2") << 7 << 5 << 2 << 1 << 0 << 0 << 0;
        QTest::newRow("camera 1, ROI 1") << 1 << -1 << 1 << 1 << 0 << 0 << 0;
        QTest::newRow("camera 1, ROI 0") << 1 << -1 << 0 << 0 << 1 << 0 << 0;
        QTest::newRow("camera 3: nothing") << 3 << -1 << -1 << 0 << 0 << 0 << 0;
    }
    void todaysVerdictsCountByCameraPositionAndRoi()
    {
        QFETCH(int, camera);
        QFETCH(int, detect);
        QFETCH(int, roi);
        QFETCH(int, ok8);
        QFETCH(int, ng8);
        QFETCH(int, ok9);
        QFETCH(int, ng9);
        FakeResultClock clock(QDateTime(Today, QTime(12, 0)));
        TemperatureChartData data;
        const QDateTime first(Today, QTime(8, 20, 1, 5));
        const QDateTime second(Today, QTime(9, 40));
        QList<QList<int>> details;
        QList<int> thirteen;
        for (int i = 0; i < 13; ++i) {
            details << QList<int>{1};
            thirteen << (i == 12 ? 0 : 1);
        }
        data.SetCurrentResult(Record(7, 5, first, details, thirteen));
        data.AppendTemperatureSamples();
        data.SetCurrentResult(Record(7, 1, first, {{1}, {1}}, {1, 1}));
        data.AppendTemperatureSamples();
        data.SetCurrentResult(Record(1, 0, first, {{1}, {1}}, {0, 1}));
        data.AppendTemperatureSamples();
        data.SetCurrentResult(Record(7, 1, second, {{1}}, {1}));
        data.AppendTemperatureSamples();

        ResultFilter filter;
        filter.camera = camera;
        filter.detect = detect;
        // The filter's position field holds the ROI number; the position of the camera is in
        // detect.
        filter.position = roi;
        filter.start = QDateTime(Today, QTime(0, 0));
        filter.end = QDateTime(Today.addDays(1), QTime(0, 0));
        data.SetFilter(filter);
        // The buckets come from the filter's range and must exist before the cycles are counted
        // into them. A whole day gives 24, and the index is the hour.
        data.BuildTodayBuckets();
        data.CountCyclesPerBucket();
        QCOMPARE(data.okCounts.size(), 24);
        QCOMPARE(data.okCounts.at(8), ok8);
        QCOMPARE(data.ngCounts.at(8), ng8);
        QCOMPARE(data.okCounts.at(9), ok9);
        QCOMPARE(data.ngCounts.at(9), ng9);
        QCOMPARE(data.totalCycles, ok8 + ng8 + ok9 + ng9);
    }

    void regularInterval_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("30 minutes") << 30 << true << 1800000;
        QTest::newRow("1 minute") << 1 << true << 60000;
        // The interval is compared only while the timer runs, so the -1 here is a filler.
        QTest::newRow("0 leaves the timer stopped") << 0 << false << -1;
        QTest::newRow("negative leaves it stopped") << -5 << false << -1;
    }

    void regularInterval()
    {
        QFETCH(int, minutes);
        QFETCH(bool, running);
        QFETCH(int, intervalMs);
        TemperatureChartData data;
        // Starts the timer first. Otherwise the rows with 0 and -5 would pass on a timer that had
        // never run, without showing that it gets stopped.
        data.SetRegularInterval(30);
        data.SetRegularInterval(minutes);
        // The value is kept as given even when it stops the timer.
        QCOMPARE(data.RegularInterval(), minutes);
        QCOMPARE(data.IsRegularTimerActive(), running);
        if (running)
            QCOMPARE(data.RegularTimerInterval(), intervalMs);
    }

    void regularMarkGoesOnTheNextRowOnly()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Today, QTime(12, 0)));
        TemperatureChartData data;
        StartAndWait(data);
        const QDateTime round(Today, QTime(12, 0, 1));
        Store(data, Record(0, 0, round, {{0, 1, 1, 1, 1}}, {1}));
        Store(data, Record(1, 0, round, {{0, 1, 1, 1, 1}}, {1}));
        // Called directly in place of waiting a minute or more for the timer to fire.
        data.OnRegularTimer();
        Store(data, Record(2, 0, round, {{0, 1, 1, 1, 1}}, {1}));
        Store(data, Record(3, 0, round, {{0, 1, 1, 1, 1}}, {1}));
        QStringList descriptions;
        for (const QVariantList &row : StoredRows())
            descriptions << row[6].toString();
        // The first mark is the one set at start and the third comes from the timer. Each is used
        // up by one row, so the row after it has no description.
        QCOMPARE(descriptions, (QStringList{"Regular recording", "", "Regular recording", ""}));
        QCOMPARE(data.CurrentResult().description, QString(""));
    }

    // A row the statistics leave out is kept with the mark that says so (and its reason); a regular
    // recording's mark waits for the next counted row.
    void notCountedRowsAreMarked()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Today, QTime(12, 0)));
        TemperatureChartData data;
        StartAndWait(data);
        const QDateTime round(Today, QTime(12, 0, 1));
        ResultRecord manual = Record(0, 1, round, {{0, 1, 1, 1, 1}}, {0});
        manual.counted = false;
        // The mark from the start has not been used yet, and this sets it again. The two are one
        // mark, so a single row below becomes a regular recording.
        data.OnRegularTimer();
        Store(data, manual);
        data.SetCurrentResult(manual);
        // With a reason given, it follows the mark after a colon. No samples are appended this
        // time, just the row.
        data.InsertResult(QStringLiteral("no new picture"));
        Store(data, Record(1, 1, round, {{0, 1, 1, 1, 1}}, {1}));
        QStringList descriptions;
        for (const QVariantList &row : StoredRows())
            descriptions << row[6].toString();
        QCOMPARE(descriptions, (QStringList{"Not counted", "Not counted: no new picture", "Regular recording"}));
        // Only the counted row joins today's verdicts.
        QCOMPARE(data.TodayRoiResults().size(), 1);
        // Both uncounted records were NG, so a verdict of 1 shows that the one kept is from camera
        // 1.
        QCOMPARE(data.TodayRoiResults().first().verdict, 1);
    }

    void unopenableDatabaseKeepsRowsInMemory()
    {
        ResultWorkDir dir;
        FakeResultClock clock(QDateTime(Today, QTime(12, 0)));
        QVERIFY(QDir().mkpath(QStringLiteral("ResStatistics.db")));
        TemperatureChartData data;
        // A folder where the file should be that the disk refuses to move aside: the file does not open.
        DatabaseFile::SetEntryRename([](const QString &, const QString &) { return false; });
        auto renames = qScopeGuard([] { DatabaseFile::SetEntryRename({}); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not open")));
        // StartAndWait cannot be used here: it waits for inserts to be allowed, and with a
        // database that does not open they stay refused.
        data.Init();
        data.WaitForStartupRead();
        Store(data, Record(0, 0, QDateTime(Today, QTime(12, 0, 1)), {{0, 1, 1, 1, 1}}, {1}));
        QVERIFY(!data.InsertsAllowed());
        QCOMPARE(data.QueuedRows(), 1);
        // The description is filled in when the row is queued, so a row that waits for the
        // database already carries its mark.
        QCOMPARE(data.QueuedRowList().first().description, QStringLiteral("Regular recording"));
        QVERIFY(QDir(dir.filePath(QStringLiteral("ResStatistics.db"))).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestTemperatureChartData)
#include "tst_temperaturechartdata.moc"

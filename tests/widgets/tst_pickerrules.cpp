// Decisions of the date and time pickers without a screen: the range the confirm makes, the calendar's
// day on a month change, and the rolling wheel's limits, settling and roll-over.
#include <QtTest>

#include "widgets/daterangechoice.h"
#include "widgets/monthdayclamp.h"
#include "widgets/rollingwheelmodel.h"

namespace {
const QDateTime Now(QDate(2026, 3, 5), QTime(14, 20, 7));
constexpr int Height = 200;  // the wheels of the time pop-up: H = 199, step = 49, height/8 = 25
constexpr int Step = (Height - 1) / 4;
}  // namespace

class TestPickerRules : public QObject
{
    Q_OBJECT
private slots:
    void range_data()
    {
        QTest::addColumn<QDate>("startDate");
        QTest::addColumn<QTime>("startTime");
        QTest::addColumn<QDate>("endDate");
        QTest::addColumn<QTime>("endTime");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("askAgain");
        const QDate d1(2026, 3, 1), d2(2026, 3, 3);
        QTest::newRow("nothing chosen gives the last 24 hours")
            << QDate() << QTime() << QDate() << QTime() << Now.addDays(-1) << Now << false;
        QTest::newRow("times without dates are ignored")
            << QDate() << QTime(8, 0) << QDate() << QTime(9, 0) << Now.addDays(-1) << Now << false;
        // A day chosen without a time is the whole day: from 00:00 to 24:00.
        const QTime dayEnd(23, 59, 59, 999);
        QTest::newRow("only dates give whole days")
            << d1 << QTime() << d2 << QTime() << QDateTime(d1, QTime(0, 0)) << QDateTime(d2, dayEnd) << false;
        QTest::newRow("dates with times")
            << d1 << QTime(6, 30, 5) << d2 << QTime(22, 0) << QDateTime(d1, QTime(6, 30, 5))
            << QDateTime(d2, QTime(22, 0)) << false;
        QTest::newRow("only a start date ends now")
            << d1 << QTime() << QDate() << QTime() << QDateTime(d1, QTime(0, 0)) << Now << false;
        QTest::newRow("only an end date starts a day before now")
            << QDate() << QTime() << d2 << QTime() << Now.addDays(-1) << QDateTime(d2, dayEnd) << true;
        QTest::newRow("start equal to end asks")
            << d1 << QTime(10, 0) << d1 << QTime(10, 0) << QDateTime(d1, QTime(10, 0)) << QDateTime(d1, QTime(10, 0))
            << true;
        QTest::newRow("start after end asks")
            << d2 << QTime() << d1 << QTime() << QDateTime(d2, QTime(0, 0)) << QDateTime(d1, dayEnd) << true;
        QTest::newRow("same day, only dates, is that day")
            << d1 << QTime() << d1 << QTime() << QDateTime(d1, QTime(0, 0)) << QDateTime(d1, dayEnd) << false;
        QTest::newRow("today as the end keeps today's rows")
            << Now.date().addDays(-2) << QTime() << Now.date() << QTime() << QDateTime(Now.date().addDays(-2), QTime(0, 0))
            << QDateTime(Now.date(), dayEnd) << false;
        QTest::newRow("an end time chosen stays")
            << d1 << QTime() << d1 << QTime(9, 30) << QDateTime(d1, QTime(0, 0)) << QDateTime(d1, QTime(9, 30)) << false;
    }
    void range()
    {
        QFETCH(QDate, startDate);
        QFETCH(QTime, startTime);
        QFETCH(QDate, endDate);
        QFETCH(QTime, endTime);
        const DateRangeChoice::Range range = DateRangeChoice::Decide(startDate, startTime, endDate, endTime, Now);
        QTEST(range.start, "start");
        QTEST(range.end, "end");
        QTEST(range.askAgain, "askAgain");
    }

    void declinedQuestionGivesTheLastDay()
    {
        const DateRangeChoice::Range range = DateRangeChoice::LastDay(Now);
        QCOMPARE(range.start, QDateTime(QDate(2026, 3, 4), QTime(14, 20, 7)));
        QCOMPARE(range.end, Now);
        QVERIFY(!range.askAgain);
    }

    void monthChange_data()
    {
        QTest::addColumn<QDate>("remembered");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("31 January to February of a leap year") << QDate(2024, 1, 31) << 2024 << 2 << QDate(2024, 2, 29);
        QTest::newRow("31 January to February of a common year") << QDate(2023, 1, 31) << 2023 << 2 << QDate(2023, 2, 28);
        QTest::newRow("century without leap day") << QDate(2100, 1, 31) << 2100 << 2 << QDate(2100, 2, 28);
        QTest::newRow("400-year leap day") << QDate(2000, 3, 30) << 2000 << 2 << QDate(2000, 2, 29);
        QTest::newRow("29 February to the next year's February") << QDate(2024, 2, 29) << 2025 << 2 << QDate(2025, 2, 28);
        QTest::newRow("31 March to April") << QDate(2026, 3, 31) << 2026 << 4 << QDate(2026, 4, 30);
        QTest::newRow("31 December to January of the next year") << QDate(2025, 12, 31) << 2026 << 1 << QDate(2026, 1, 31);
        QTest::newRow("a day every month has stays") << QDate(2026, 5, 15) << 2026 << 2 << QDate(2026, 2, 15);
    }
    void monthChange()
    {
        QFETCH(QDate, remembered);
        QFETCH(int, year);
        QFETCH(int, month);
        QTEST(MonthDayClamp::Apply(remembered, year, month), "shown");
    }

    void wheelDragStopsAtTheLimits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("moves");
        QTest::newRow("0 dragged down does nothing") << 0 << 30 << false;
        QTest::newRow("0 dragged up moves") << 0 << -30 << true;
        QTest::newRow("23 dragged up does nothing") << 23 << -30 << false;
        QTest::newRow("23 dragged down moves") << 23 << 30 << true;
        QTest::newRow("middle moves both ways down") << 12 << 30 << true;
        QTest::newRow("middle moves both ways up") << 12 << -30 << true;
    }
    void wheelDragStopsAtTheLimits()
    {
        QFETCH(int, value);
        QFETCH(int, dy);
        RollingWheelModel wheel(0, 23, value);
        wheel.Press(100);
        QTEST(wheel.Move(100 + dy, Height), "moves");
        RollingWheelModel::Settle settle;
        QVERIFY(wheel.Release(Height, &settle));
        QFETCH(bool, moves);
        // A drag of more than an eighth of the height takes the neighbour: down the smaller, up the larger.
        QCOMPARE(wheel.value(), moves ? value + (dy > 0 ? -1 : 1) : value);
        if (moves)
            QVERIFY(settle.changed);
    }

    void mouseWheelAtALimitLeavesTheValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("minimum, turned towards smaller") << 0 << 120 << 0 << false;
        QTest::newRow("maximum, turned towards larger") << 59 << -120 << 59 << false;
        QTest::newRow("minimum, turned towards larger") << 0 << -120 << 1 << true;
        QTest::newRow("maximum, turned towards smaller") << 59 << 120 << 58 << true;
    }
    void mouseWheelAtALimitLeavesTheValue()
    {
        QFETCH(int, value);
        QFETCH(int, angle);
        RollingWheelModel wheel(0, 59, value);
        const RollingWheelModel::Settle settle = wheel.Wheel(angle, Height);
        QTEST(wheel.value(), "after");
        QTEST(settle.changed, "changed");
        // The deviation left at a limit is a whole step, dropped before the next paint.
        wheel.RollOver(Height);
        if (!settle.changed)
            QCOMPARE(wheel.deviation(), 0);
    }

    void settleThresholds_data()
    {
        QTest::addColumn<int>("deviation");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("hasFrom");
        QTest::addColumn<int>("from");
        const int h8 = Height / 8, s = (Height - 1) / 8;
        QTest::newRow("just over an eighth down") << h8 + 1 << 29 << true << s - (h8 + 1);
        QTest::newRow("exactly an eighth down springs back") << h8 << 30 << true << h8;
        QTest::newRow("small drag springs back") << -3 << 30 << true << -3;
        QTest::newRow("exactly an eighth up changes nothing") << -h8 << 30 << false << 0;
        QTest::newRow("just over an eighth up") << -h8 - 1 << 31 << true << -s + h8 + 1;
    }
    void settleThresholds()
    {
        QFETCH(int, deviation);
        RollingWheelModel wheel(0, 59, 30);
        wheel.setDeviation(deviation);
        const RollingWheelModel::Settle settle = wheel.SettleNow(Height);
        QTEST(wheel.value(), "value");
        QTEST(settle.hasFrom, "hasFrom");
        if (settle.hasFrom)
            QTEST(settle.from, "from");
        QVERIFY(settle.changed);
    }

    void dragRollsOverAWholeStep()
    {
        RollingWheelModel wheel(0, 59, 10);
        wheel.Press(100);
        // A long drag down: every whole step shown takes the next smaller value and starts a new step.
        QVERIFY(wheel.Move(100 + Step, Height));
        wheel.RollOver(Height);
        QCOMPARE(wheel.value(), 9);
        QCOMPARE(wheel.deviation(), 0);
        QCOMPARE(wheel.pressY(), 100 + Step);
        QVERIFY(wheel.Move(100 + Step + 20, Height));
        wheel.RollOver(Height);
        QCOMPARE(wheel.value(), 9);
        QCOMPARE(wheel.deviation(), 20);
        QVERIFY(wheel.Move(100 + 2 * Step + 10, Height));
        wheel.RollOver(Height);
        QCOMPARE(wheel.value(), 8);
        QCOMPARE(wheel.deviation(), 0);
        QCOMPARE(wheel.pressY(), 100 + 2 * Step);
        // The drag is limited to one step past the press point.
        QVERIFY(wheel.Move(1000, Height));
        QCOMPARE(wheel.deviation(), Step);
    }

    void rollOverStopsAtTheMinimum()
    {
        RollingWheelModel wheel(0, 23, 1);
        wheel.Press(0);
        QVERIFY(wheel.Move(Step, Height));
        wheel.RollOver(Height);
        QCOMPARE(wheel.value(), 0);
        // At 0 a further drag down is ignored, and no wrap to 23 happens.
        QVERIFY(!wheel.Move(2 * Step, Height));
        wheel.RollOver(Height);
        QCOMPARE(wheel.value(), 0);
    }

    void visibleNumbers_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("deviation");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("middle, at rest") << 30 << 0 << QList<int>{30, 29, 31, 28, 32};
        QTest::newRow("minimum shows nothing below") << 0 << 0 << QList<int>{0, 1, 2};
        QTest::newRow("maximum shows nothing above") << 59 << 0 << QList<int>{59, 58, 57};
        QTest::newRow("dragged down shows the second smaller") << 30 << 10 << QList<int>{30, 29, 31, 28};
        QTest::newRow("dragged up shows the second larger") << 30 << -10 << QList<int>{30, 29, 31, 32};
    }
    void visibleNumbers()
    {
        QFETCH(int, value);
        QFETCH(int, deviation);
        RollingWheelModel wheel(0, 59, value);
        wheel.setDeviation(deviation);
        QList<int> numbers;
        for (const RollingWheelModel::Item &item : wheel.Items(Height))
            numbers << item.number;
        QTEST(numbers, "numbers");
    }

    void numberPlaces()
    {
        const RollingWheelModel::ItemPlace centre = RollingWheelModel::Place(0, Height);
        QCOMPARE(centre.alpha, 255);
        QCOMPARE(centre.height, 99);
        QCOMPARE(centre.top, 99 - 49);
        const RollingWheelModel::ItemPlace next = RollingWheelModel::Place(Step, Height);
        QCOMPARE(next.alpha, 255 - Step * 510 / 199);
        QCOMPARE(next.height, 99 - 3 * Step / 5);
        QCOMPARE(RollingWheelModel::Place(-99, Height).alpha, 2);
    }
};

QTEST_GUILESS_MAIN(TestPickerRules)
#include "tst_pickerrules.moc"

// Repeat limiting: the first line is written, repeats within a minute are counted, the count comes with
// the first repeat after the minute, and other lines are not held back.
#include <QtTest>

#include "core/system/repeatlimiter.h"

class TestRepeatLimiter : public QObject
{
    Q_OBJECT
private slots:
    void floodOfOneLine_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<int>>("written");  // -1: held back; else written with that many reported
        QTest::newRow("first line written") << QList<qint64>{0} << QList<int>{0};
        QTest::newRow("repeats within the minute held back")
            << QList<qint64>{0, 10, 59999} << QList<int>{0, -1, -1};
        QTest::newRow("after the minute: written with the count")
            << QList<qint64>{0, 10, 20, 30, 60000} << QList<int>{0, -1, -1, -1, 3};
        QTest::newRow("a new minute starts at the written line")
            << QList<qint64>{0, 60000, 60001, 119999, 120000} << QList<int>{0, 0, -1, -1, 2};
        QTest::newRow("rare repeats are all written") << QList<qint64>{0, 70000, 140000} << QList<int>{0, 0, 0};
    }
    void floodOfOneLine()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<int>, written);
        RepeatLimiter limiter;
        QList<int> got;
        for (qint64 t : times) {
            const RepeatLimiter::Decision d = limiter.Pass(QStringLiteral("Parameter group 9 does not exist"), t);
            got << (d.write ? d.suppressed : -1);
        }
        QCOMPARE(got, written);
    }

    void otherLinesPass()
    {
        RepeatLimiter limiter;
        QVERIFY(limiter.Pass(QStringLiteral("a"), 0).write);
        QVERIFY(!limiter.Pass(QStringLiteral("a"), 1).write);
        QVERIFY(limiter.Pass(QStringLiteral("b"), 2).write);
    }

    void manyDistinctLinesKeepTheirCounts()
    {
        RepeatLimiter limiter;
        QVERIFY(limiter.Pass(QStringLiteral("held"), 0).write);
        QVERIFY(!limiter.Pass(QStringLiteral("held"), 1).write);
        for (int i = 0; i < 1000; ++i)
            QVERIFY(limiter.Pass(QString::number(i), 70000 + i).write);
        const RepeatLimiter::Decision d = limiter.Pass(QStringLiteral("held"), 80000);
        QVERIFY(d.write);
        QCOMPARE(d.suppressed, 1);
    }

    // Lines said once: each key of a group the first time only, again after the group is forgotten.
    void saidOnceUntilForgotten_data()
    {
        QTest::addColumn<QStringList>("steps");  // "group/key" or "group" asks, "-group" forgets
        QTest::addColumn<QList<bool>>("said");   // what each ask answered
        QTest::newRow("a line alone, once") << QStringList{"backlight", "backlight", "backlight"}
                                            << QList<bool>{true, false, false};
        QTest::newRow("each value of a feature once")
            << QStringList{"TriggerMode/1", "TriggerMode/0", "TriggerMode/1", "TriggerMode/0"}
            << QList<bool>{true, true, false, false};
        QTest::newRow("forgetting a group says its values again")
            << QStringList{"TriggerMode/1", "-TriggerMode", "TriggerMode/1", "TriggerMode/1"}
            << QList<bool>{true, true, false};
        QTest::newRow("forgetting one group leaves the others")
            << QStringList{"Gain/1", "TriggerMode/1", "-TriggerMode", "Gain/1", "TriggerMode/1"}
            << QList<bool>{true, true, false, true};
        QTest::newRow("the same key in two groups") << QStringList{"skipped/a", "setting/a", "skipped/a"}
                                                    << QList<bool>{true, true, false};
        QTest::newRow("forgetting what was never said") << QStringList{"-frame size", "frame size", "frame size"}
                                                        << QList<bool>{true, false};
    }
    void saidOnceUntilForgotten()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, said);
        RepeatLimiter limiter;
        QList<bool> got;
        for (const QString &step : steps) {
            if (step.startsWith('-'))
                limiter.Forget(step.mid(1));
            else if (step.contains('/'))
                got << limiter.First(step.section('/', 0, 0), step.section('/', 1));
            else
                got << limiter.First(step);
        }
        QCOMPARE(got, said);
    }

    // The minute's counting and the lines said once keep apart, however their texts meet.
    void saidOnceAndCountedKeepApart()
    {
        RepeatLimiter limiter;
        QVERIFY(limiter.First(QStringLiteral("kept back")));
        QVERIFY(limiter.Pass(QStringLiteral("kept back"), 0).write);
        QVERIFY(!limiter.Pass(QStringLiteral("kept back"), 1).write);
        QVERIFY(!limiter.First(QStringLiteral("kept back")));
        limiter.Forget(QStringLiteral("kept back"));
        QVERIFY(!limiter.Pass(QStringLiteral("kept back"), 2).write);
    }
};

QTEST_GUILESS_MAIN(TestRepeatLimiter)
#include "tst_repeatlimiter.moc"

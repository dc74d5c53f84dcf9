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
};

QTEST_GUILESS_MAIN(TestRepeatLimiter)
#include "tst_repeatlimiter.moc"

// "count.txt": its exact text, the values read back, damaged values read as 0, and the whole-file rewrite.
#include <QtTest>

#include "core/cycle/productioncounters.h"
#include "testworkdir.h"

class TestProductionCounters : public QObject
{
    Q_OBJECT
private slots:
    void textAfterTwelveMoulds()
    {
        ProductionCounters counters;
        counters.cameraTotal[0] = 12;
        counters.cameraNg[0] = 1;
        counters.cameraTotal[1] = 12;
        counters.mouldsTotal = 12;
        counters.mouldsNg = 1;
        QCOMPARE(counters.ToText(), QByteArray("12 1 12 0 0 0 0 0 0 0 0 0 0 0 0 0 12 1 "));
    }

    void writeThenRead()
    {
        TestWorkDir dir;
        ProductionCounters counters;
        for (int c = 0; c < MaxCameras; ++c) {
            counters.cameraTotal[c] = 1000 + c;
            counters.cameraNg[c] = c;
        }
        counters.mouldsTotal = 100000000;
        counters.mouldsNg = 7;
        QVERIFY(counters.Write());
        QVERIFY(QDir().entryList(QDir::Files) == QStringList{"count.txt"});  // no temporary file left

        ProductionCounters back;
        QVERIFY(back.Read());
        QCOMPARE(back.ToText(), counters.ToText());
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("implausible total reads 0") << QByteArray("200000000 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2 ")
                                                   << QByteArray("0 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2 ");
        QTest::newRow("negative reads 0") << QByteArray("-4 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2")
                                          << QByteArray("0 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2 ");
        QTest::newRow("unreadable word: only its value is 0")
            << QByteArray("12 x 12 0 0 0 0 0 0 0 0 0 0 0 0 0 12 1 ")
            << QByteArray("12 0 12 0 0 0 0 0 0 0 0 0 0 0 0 0 12 1 ");
        QTest::newRow("short file: the rest is 0") << QByteArray("4 1\n")
                                                   << QByteArray("4 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        TestWorkDir dir;
        QVERIFY(dir.writeFile("count.txt", file));
        ProductionCounters counters;
        counters.mouldsTotal = 55;
        QVERIFY(counters.Read());
        QCOMPARE(counters.ToText(), text);
    }

    void missingFileGivesZeros()
    {
        TestWorkDir dir;
        ProductionCounters counters;
        counters.cameraTotal[3] = 9;
        QVERIFY(!counters.Read());
        QCOMPARE(counters.ToText(), ProductionCounters().ToText());
    }
};

QTEST_GUILESS_MAIN(TestProductionCounters)
#include "tst_productioncounters.moc"

// "count.txt": its exact text, the values read back, damaged values read as 0 with a warning naming
// each, a total below its NG count raised to it, and the whole-file rewrite; a count.txt that is a
// symbolic link is neither read nor written through.
#include <QtTest>

#include "plant/cycle/productioncounters.h"
#include "messagecapture.h"
#include "outsidesentinel.h"
#include "testworkdir.h"

// Fills counters, passes them through ToText, Write and Read, and compares the resulting text, so
// one comparison covers the whole state. Write and Read take no path: they work on count.txt in
// the current folder, so a test that touches the file creates its TestWorkDir first. The
// damaged-file cases are rows of text, expected result and expected warnings run through one test
// body. Where warnings matter, the MessageCapture has to exist before Read is called.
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
        // Eight camera pairs, total before NG, then the moulds pair: 18 numbers, each followed by
        // a space, the last one too.
        QCOMPARE(counters.ToText(), QByteArray("12 1 12 0 0 0 0 0 0 0 0 0 0 0 0 0 12 1 "));
    }

    void writeThenRead()
    {
        TestWorkDir dir;
        ProductionCounters counters;
        // Every camera gets a different total, so a swapped position would show. Each NG stays
        // below its total, or Read would raise the total and the texts would differ.
        for (int c = 0; c < MaxCameras; ++c) {
            counters.cameraTotal[c] = 1000 + c;
            counters.cameraNg[c] = c;
        }
        // A total of 100000000 must survive the round trip, while the rows below expect 200000000
        // to be refused as out of range.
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
        // Compared as a whole list: number, wording and order all count, and an empty list demands
        // silence.
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("good file: no word") << QByteArray("12 1 12 0 0 0 0 0 0 0 0 0 0 0 0 0 12 1 \n")
                                            << QByteArray("12 1 12 0 0 0 0 0 0 0 0 0 0 0 0 0 12 1 ")
                                            << QStringList();
        // Two steps in a row: 200000000 becomes 0, then the NG count 3 exceeds that 0 and lifts
        // the total to 3, hence two warnings.
        QTest::newRow("implausible total reads 0")
            << QByteArray("200000000 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2 ")
            << QByteArray("3 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2 ")
            << QStringList{"count.txt: camera 1 total reads \"200000000\", out of range; counted from 0",
                           "count.txt: camera 1 NG 3 above its total 0; total taken as 3"};
        QTest::newRow("negative reads 0")
            << QByteArray("-4 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2")
            << QByteArray("3 3 5 1 0 0 0 0 0 0 0 0 0 0 0 0 9 2 ")
            << QStringList{"count.txt: camera 1 total reads \"-4\", out of range; counted from 0",
                           "count.txt: camera 1 NG 3 above its total 0; total taken as 3"};
        // "1z" must not pass as 1 by its leading digit. The moulds total ends as 1 either way,
        // here through its NG count, so only the warnings tell the two apart.
        QTest::newRow("unreadable words: only their values are 0, each named")
            << QByteArray("12 x 12 0 0 0 0 0 0 0 0 0 0 0 0 0 1z 1 ")
            << QByteArray("12 0 12 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 ")
            << QStringList{"count.txt: camera 1 NG reads \"x\", not a number; counted from 0",
                           "count.txt: moulds total reads \"1z\", not a number; counted from 0",
                           "count.txt: moulds NG 1 above its total 0; total taken as 1"};
        QTest::newRow("one bad word under an NG count: the total rises to it, no OK below 0")
            << QByteArray("12 1 12 0 0 0 0 0 0 0 0 0 0 0 0 0 1@ 7 ")
            << QByteArray("12 1 12 0 0 0 0 0 0 0 0 0 0 0 0 0 7 7 ")
            << QStringList{"count.txt: moulds total reads \"1@\", not a number; counted from 0",
                           "count.txt: moulds NG 7 above its total 0; total taken as 7"};
        QTest::newRow("NG above a readable total: the NG count kept, the other cameras as read")
            << QByteArray("5 9 12 3 0 0 0 0 0 0 0 0 0 0 0 0 12 9 ")
            << QByteArray("9 9 12 3 0 0 0 0 0 0 0 0 0 0 0 0 12 9 ")
            << QStringList{"count.txt: camera 1 NG 9 above its total 5; total taken as 9"};
        // Only 16 of the 18 numbers are present; both missing ones share a single warning.
        QTest::newRow("short file: the rest is 0, named")
            << QByteArray("4 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n")
            << QByteArray("4 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")
            << QStringList{"count.txt ends early: moulds total, moulds NG counted from 0"};
        QTest::newRow("words after the counters")
            << QByteArray("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 7 7")
            << QByteArray("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 ")
            << QStringList{"count.txt holds 2 words after the counters; ignored"};
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, warnings);
        TestWorkDir dir;
        QVERIFY(dir.writeFile("count.txt", file));
        ProductionCounters counters;
        // A leftover value that Read must replace: in the short-file row the moulds total has to
        // come out as 0, not 55.
        counters.mouldsTotal = 55;
        MessageCapture messages;
        // Damaged content still counts as a successful read; the tests below expect false for a
        // missing or linked file.
        QVERIFY(counters.Read());
        QCOMPARE(counters.ToText(), text);
        QCOMPARE(messages.texts(QtWarningMsg), warnings);
    }

    void missingFileGivesZeros()
    {
        TestWorkDir dir;
        ProductionCounters counters;
        // Even a failed Read must clear what the object held before.
        counters.cameraTotal[3] = 9;
        QVERIFY(!counters.Read());
        QCOMPARE(counters.ToText(), ProductionCounters().ToText());
    }

    void linkedFileIsNeitherReadNorWrittenThrough_data()
    {
        QTest::addColumn<int>("way");
        const QStringList names = OutsideSentinel::WayNames();
        // The row's index is cast to OutsideSentinel::Way in the test, so the names must stay in
        // the order of that enum's values.
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i;
    }
    void linkedFileIsNeitherReadNorWrittenThrough()
    {
        QFETCH(int, way);
        TestWorkDir dir;
        // Valid, non-zero counts: if Read followed the link, they would appear in the text
        // compared below.
        OutsideSentinel outside("5 1 5 0 0 0 0 0 0 0 0 0 0 0 0 0 5 1 ");
        QVERIFY(outside.Link("count.txt", OutsideSentinel::Way(way)));
        MessageCapture messages;
        ProductionCounters counters;
        QVERIFY(!counters.Read());
        QCOMPARE(counters.ToText(), ProductionCounters().ToText());
        QCOMPARE(messages.texts(QtWarningMsg).size(), 1);
        QVERIFY(messages.texts(QtWarningMsg).first().startsWith("count.txt is a symbolic link"));

        // Write must succeed with the link still in place, leaving a regular file of its own under
        // that name and the outside file unchanged.
        counters.mouldsTotal = 3;
        QVERIFY(counters.Write());
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo("count.txt").isSymLink());
        ProductionCounters back;
        QVERIFY(back.Read());
        QCOMPARE(back.mouldsTotal, 3u);
    }
};

QTEST_GUILESS_MAIN(TestProductionCounters)
#include "tst_productioncounters.moc"

// The writer thread of the result database: rows the database refuses stay queued in order (within a bound),
// are logged at WARNING and are written once the database takes them again; a file that is no database is
// moved aside for a new one.
#include <QDir>
#include <QtTest>

#include "core/system/databasefile.h"

#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "resultworkdir.h"
#include "sqliteprobe.h"

namespace {
// The camera number doubles as the row's identity: the tests queue rows under known camera numbers
// and read the same numbers back to see which rows were written.
ResultRow Row(int camera)
{
    ResultRow row;
    row.roundStart = QStringLiteral("2026-12-17 10:00:0%1.000").arg(camera);
    row.detectStart = row.roundStart;
    row.camera = camera;
    row.roiDetail = QStringLiteral("[[]]");
    row.roiResult = QStringLiteral("[1]");
    row.result = 1;
    return row;
}

// Sorted by idx, so comparing this list with the expected one checks the order of the rows as well
// as which of them arrived.
QList<int> StoredCameras()
{
    QList<int> cameras;
    for (const QVariantList &row : SqliteProbe::Rows(QStringLiteral("ResStatistics.db"),
                                                     QStringLiteral("SELECT idx_camera FROM res_report ORDER BY idx")))
        cameras << row[0].toInt();
    return cameras;
}

// A res_report that refuses every row, until it is replaced by the real one.
bool BreakTable()
{
    // The columns are the ones a row needs, so the table itself is accepted and the failure comes
    // at the insert: the CHECK turns away camera numbers up to 99, and the tests queue 0, 1 and 7
    // against it.
    return SqliteProbe::Exec(QStringLiteral("ResStatistics.db"),
                             QStringLiteral("CREATE TABLE res_report (idx INTEGER PRIMARY KEY, roundstart TEXT, "
                                            "detectstart TEXT, idx_camera INT CHECK (idx_camera > 99), idx_detect INT, "
                                            "roi_detail TEXT, roi_result TEXT, result INT, description TEXT)"));
}

// Drops the refusing table without making another. The writer has to create the real one at its
// next attempt, which the tests prove by reading res_report afterwards.
bool MendTable()
{
    return SqliteProbe::Exec(QStringLiteral("ResStatistics.db"), QStringLiteral("DROP TABLE res_report"));
}
}  // namespace

// The writer is one instance shared by all tests, so a test has to leave it with an empty queue
// and its usual settings. Each test makes its ResultWorkDir first, because ResStatistics.db is
// named by a relative path. Drain makes the writer's attempt happen now, and the state is checked
// after it.
class TestResultWriter : public QObject
{
    Q_OBJECT

private slots:
    void refusedRowsStayQueuedInOrder()
    {
        ResultWorkDir dir;
        ResultWriter *writer = ResultWriter::instance();
        QVERIFY(BreakTable());
        // Expected warnings are announced before the call that logs them. QtTest fails the test
        // when an announced message does not come, so these lines are checks too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("result row not written")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("keeps 2 result rows")));
        writer->AppendRows({Row(0), Row(1)});
        writer->Drain();
        QVERIFY(writer->LastWriteFailed());
        QCOMPARE(writer->PendingRows(), 2);
        QVERIFY(StoredCameras().isEmpty());

        // Row 2 joins while 0 and 1 still wait, so the stored order 0, 1, 2 shows that refused
        // rows keep their place ahead of newer ones.
        writer->AppendRows({Row(2)});
        QVERIFY(MendTable());
        writer->Drain();
        QVERIFY(!writer->LastWriteFailed());
        QCOMPARE(writer->PendingRows(), 0);
        QCOMPARE(StoredCameras(), (QList<int>{0, 1, 2}));
    }

    void unopenableFileKeepsRows()
    {
        ResultWorkDir dir;
        ResultWriter *writer = ResultWriter::instance();
        QVERIFY(QDir().mkpath(QStringLiteral("ResStatistics.db")));
        // A folder where the file should be that the disk refuses to move aside: the file does not open.
        DatabaseFile::SetEntryRename([](const QString &, const QString &) { return false; });
        // Puts the normal rename back even when a failing QVERIFY leaves the function early. The
        // hook is static and would otherwise act on the tests that follow.
        auto renames = qScopeGuard([] { DatabaseFile::SetEntryRename({}); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot open")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("keeps 1 result rows")));
        writer->AppendRows({Row(4)});
        writer->Drain();
        QCOMPARE(writer->PendingRows(), 1);
        // With the folder gone the name is free, and the next Drain can create the database and
        // write the row that waited.
        QVERIFY(QDir(dir.filePath(QStringLiteral("ResStatistics.db"))).removeRecursively());
        writer->Drain();
        QCOMPARE(StoredCameras(), QList<int>{4});
        // Just a result row was queued, yet both tables exist: they are made when the new file is
        // set up, not when their first row comes.
        QCOMPARE(SqliteProbe::Tables(QStringLiteral("ResStatistics.db")),
                 (QStringList{QStringLiteral("res_report"), QStringLiteral("resstatistics")}));
    }

    void retriedWithoutNewRows()
    {
        ResultWorkDir dir;
        ResultWriter *writer = ResultWriter::instance();
        // Short enough for several attempts within the five seconds QTRY_COMPARE waits by default.
        writer->SetRetryInterval(50);
        QVERIFY(BreakTable());
        writer->AppendRows({Row(7)});
        writer->Drain();
        QVERIFY(writer->LastWriteFailed());
        QVERIFY(MendTable());
        // No Drain here: the queue has to empty through the writer's own retry. The interval is
        // then set back for the other tests.
        QTRY_COMPARE(writer->PendingRows(), 0);
        writer->SetRetryInterval(5000);
        QCOMPARE(StoredCameras(), QList<int>{7});
    }

    void damagedFileIsMovedAsideForANewOne()
    {
        ResultWorkDir dir;
        ResultWriter *writer = ResultWriter::instance();
        // SQLite reads the header at the first statement, not at opening, so a file full of x
        // opens and then fails at creating the table. That is why the expected warning is not
        // "cannot open".
        QVERIFY(dir.writeFile(QStringLiteral("ResStatistics.db"), QByteArray(8192, 'x')));
        QSignalSpy setAside(writer, &ResultWriter::fileSetAside);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot create table")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "ResStatistics.db is damaged .*moved aside to ResStatistics.db.damaged-")));
        writer->AppendRows({Row(3)});
        writer->Drain();
        QVERIFY(!writer->LastWriteFailed());
        QCOMPARE(StoredCameras(), QList<int>{3});
        const QStringList aside = ResultDatabase::TakeSetAside();
        QCOMPARE(aside.size(), 1);
        // The names handed out are the files really found in the folder, so the damaged file is
        // kept under its new name rather than deleted.
        QCOMPARE(QDir().entryList({QStringLiteral("ResStatistics.db.damaged-*")}, QDir::Files), aside);
        QTRY_COMPARE(setAside.size(), 1);
    }

    void queueWaitingForTheDatabaseIsBounded()
    {
        ResultWorkDir dir;
        ResultWriter *writer = ResultWriter::instance();
        QVERIFY(QDir().mkpath(QStringLiteral("ResStatistics.db")));
        // A folder where the file should be that the disk refuses to move aside: the file does not open.
        DatabaseFile::SetEntryRename([](const QString &, const QString &) { return false; });
        auto renames = qScopeGuard([] { DatabaseFile::SetEntryRename({}); });
        // Every refused round may warn, and ignoreMessage takes one entry per message, so the
        // category is muted for the loop. It must be heard again before the drop warning is
        // expected below, as a muted message would count as missing.
        QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
        QList<ResultRow> batch;
        for (int i = 0; i < 1000; ++i)
            batch << Row(i);
        // Three batches more than the bound holds. With a bound of 10000, for example, 13 batches
        // bring 13000 rows, of which 10000 stay and 3000 are dropped; the sum works for any bound
        // that is a multiple of 1000.
        for (int n = 0; n < ResultDatabase::MaxQueuedRows / 1000 + 3; ++n) {
            writer->AppendRows(batch);
            writer->Drain();
        }
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(writer->PendingRows(), ResultDatabase::MaxQueuedRows);
        QCOMPARE(writer->DroppedRows(), 3000);
        QVERIFY(QDir(dir.filePath(QStringLiteral("ResStatistics.db"))).removeRecursively());
        QTest::ignoreMessage(QtWarningMsg, "3000 result rows were dropped while the database took none");
        writer->Drain();
        QCOMPARE(writer->PendingRows(), 0);
        // The count starts again at 0 once the loss has been reported and the queue is written.
        QCOMPARE(writer->DroppedRows(), 0);
        // The oldest rows were kept, in order.
        const QList<int> stored = StoredCameras();
        QCOMPARE(stored.size(), ResultDatabase::MaxQueuedRows);
        QCOMPARE(stored.first(), 0);
        QCOMPARE(stored.last(), 999);
    }

    void newestCounterSetIsWritten()
    {
        ResultWorkDir dir;
        ResultWriter *writer = ResultWriter::instance();
        QVERIFY(SqliteProbe::Exec(QStringLiteral("ResStatistics.db"),
                                  QStringLiteral("CREATE TABLE resstatistics (name TEXT PRIMARY KEY, value1 TEXT, "
                                                 "value2 TEXT CHECK (value2 <> 'refused'))")));
        // The CHECK on value2 refuses this set. The next one has the same name and acceptable
        // values, so it can be written only if it replaces the waiting set instead of queueing
        // behind it.
        writer->SetCounterRows({{QStringLiteral("C0_D0"), QStringLiteral("1 "), QStringLiteral("refused")}});
        writer->Drain();
        QVERIFY(writer->CountersPending());
        writer->SetCounterRows({{QStringLiteral("C0_D0"), QStringLiteral("2 "), QStringLiteral("0 ")}});
        writer->Drain();
        QVERIFY(!writer->CountersPending());
        QCOMPARE(SqliteProbe::Rows(QStringLiteral("ResStatistics.db"),
                                   QStringLiteral("SELECT name, value1, value2 FROM resstatistics")),
                 (QList<QVariantList>{{"C0_D0", "2 ", "0 "}}));
    }
};

QTEST_GUILESS_MAIN(TestResultWriter)
#include "tst_resultwriter.moc"

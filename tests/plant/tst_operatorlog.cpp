// The operator log: rows with time and access level, the automatic first row of a new file, clearing,
// and the move of a day's file into "./RECORD" at the first check of a new day (clock injected); a
// "time.txt" that is a symbolic link is neither read nor written through.
#include <QtTest>

#include "plant/operatorlog.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "messagecapture.h"
#include "outsidesentinel.h"
#include "sqliteprobe.h"
#include "testworkdir.h"

namespace {
using Rows = QList<QStringList>;

// The time is constant text and not taken from the clock, so tests can compare this row exactly
// even without an injected clock.
const QStringList AutoRow{"00.00.00", "auto", QStringLiteral("自动条目,生成新的数据库")};

// Every row of table RECORD in `file`, in insertion order.
Rows ReadRows(const QString &file)
{
    Rows rows;
    for (const QVariantList &row :
         SqliteProbe::Rows(file, "SELECT recordtime, recordpassword, remarks FROM RECORD ORDER BY rowid"))
        rows << QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
    return rows;
}

// A missing file gives a marker text, so a comparison tells it apart from an empty file.
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}  // namespace

// Each test declares its TestWorkDir first, so the folder is destroyed last, after the logs that
// have files open in it. Results are read back from the files on disk, not from the log object.
// Time passes only when a test assigns now_.
class TestOperatorLog : public QObject
{
    Q_OBJECT
    QDateTime now_;

    void UseClock(OperatorLog &log)
    {
        // The lambda reads now_ at each call, so a later change of now_ moves the time of a log
        // already in use. It captures this, so the log must not outlive the test object.
        log.SetClock([this] { return now_; });
    }

private slots:
    void initTestCase() { FillTextTable(); }
    void init()
    {
        // Set again before every test and row, because insert changes the language and
        // midnightCheckRotatesOnce the clock.
        LanguageIndex = 1;
        now_ = QDateTime(QDate(2024, 5, 2), QTime(14, 3, 7));
    }

    void newFileStartsWithAutomaticRow()
    {
        TestWorkDir dir;
        OperatorLog log;
        QVERIFY(log.Open());
        QVERIFY(log.IsOpen());
        QCOMPARE(ReadRows(OperatorLog::FileName), Rows{AutoRow});
    }

    void existingFileIsKept()
    {
        TestWorkDir dir;
        {
            OperatorLog first;
            QVERIFY(first.Open());
            first.Insert("before");
        }
        OperatorLog log;
        QVERIFY(log.Open());
        // The automatic row and "before". A third row would mean the automatic row was written
        // again for an existing file, a single one that the file was started anew.
        QCOMPARE(ReadRows(OperatorLog::FileName).size(), 2);
    }

    void insert_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("levelText");
        QTest::newRow("operator, English") << 1 << 1 << "Start" << "Primary";
        QTest::newRow("service, English") << 1 << 2 << "Start" << "Advanced";
        QTest::newRow("nobody, English") << 1 << 0 << "Start" << "Unlogged";
        QTest::newRow("operator, Chinese") << 0 << 1 << QStringLiteral("程序启动") << QStringLiteral("初级用户");
        // The text must reach the table as plain data. Pasted into the statement, its quote would
        // end the string early; here the row has to come back unchanged from a table that still
        // exists.
        QTest::newRow("apostrophe stays as typed") << 1 << 1 << "it's O'Neil's mould'); DROP TABLE RECORD;--"
                                                   << "Primary";
    }
    void insert()
    {
        QFETCH(int, language);
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(QString, levelText);
        TestWorkDir dir;
        LanguageIndex = language;
        OperatorLog log;
        UseClock(log);
        log.SetLevelSource([level] { return level; });
        QVERIFY(log.Open());
        log.Insert(text);
        // 14:03:07 is stored with dots as "14.03.07", and the level is stored as text in the
        // language current at the time of the entry.
        QCOMPARE(ReadRows(OperatorLog::FileName), (Rows{AutoRow, {"14.03.07", levelText, text}}));
    }

    void insertReopensAClosedLog()
    {
        TestWorkDir dir;
        OperatorLog log;
        QVERIFY(log.Open());
        log.Close();
        QVERIFY(!log.IsOpen());
        log.Insert("after close");
        QVERIFY(log.IsOpen());
        QCOMPARE(ReadRows(OperatorLog::FileName).last().last(), QString("after close"));
    }

    void clearEmptiesTheTable()
    {
        TestWorkDir dir;
        OperatorLog log;
        QVERIFY(log.Open());
        log.Insert("one");
        log.Insert("two");
        log.Clear();
        // Clearing removes the automatic row too. The file itself is not new afterwards, so the
        // next entry stands alone: one row, not two.
        QCOMPARE(ReadRows(OperatorLog::FileName), Rows());
        log.Insert("three");
        QCOMPARE(ReadRows(OperatorLog::FileName).size(), 1);
    }

    void startOnANewDayMovesYesterdaysLog()
    {
        TestWorkDir dir;
        FakeOsActions os;
        // The stored day lies one day before the clock's 2024-05-02, which is what makes
        // StartDayCheck move the file. The day file takes the stored date as its name, not
        // today's.
        QVERIFY(dir.writeFile(OperatorLog::DateFile, "2024-05-01"));
        {
            OperatorLog earlier;
            QVERIFY(earlier.Open());
            earlier.Insert("yesterday");
        }
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.StartDayCheck();

        const QString dayFile = dir.filePath("RECORD/2024-05-01.db");
        QCOMPARE(OperatorLog::DayFilePath("2024-05-01"), dayFile);
        QCOMPARE(ReadRows(dayFile).size(), 2);
        QCOMPARE(ReadRows(dayFile).last().last(), QString("yesterday"));
        // The new RECORD.db already exists with its automatic row after the move, although the log
        // is left closed. The entry below opens it again.
        QCOMPARE(ReadRows(OperatorLog::FileName), Rows{AutoRow});
        QCOMPARE(ReadFile(OperatorLog::DateFile), QByteArray("2024-05-02"));
        QCOMPARE(log.StoredDate(), QString("2024-05-02"));
        QVERIFY(!log.IsOpen());

        log.Insert("today");
        QCOMPARE(ReadRows(OperatorLog::FileName).size(), 2);
        // Still two rows: the entry of today went to the new file and not through an old
        // connection into the moved one.
        QCOMPARE(ReadRows(dayFile).size(), 2);
    }

    void midnightCheckRotatesOnce()
    {
        TestWorkDir dir;
        FakeOsActions os;
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.StartDayCheck();  // no "time.txt": today is stored, nothing moves
        QCOMPARE(ReadFile(OperatorLog::DateFile), QByteArray("2024-05-02"));
        QVERIFY(!QFile::exists("RECORD/2024-05-02.db"));
        log.Insert("evening");

        // Thirty seconds before midnight the date still equals the stored one, so the check must
        // do nothing.
        now_ = QDateTime(QDate(2024, 5, 2), QTime(23, 59, 30));
        log.CheckDate();
        QVERIFY(QDir("RECORD").entryList(QDir::Files).isEmpty());

        // One minute later the date differs. The rows belong to the day that ended, so the file is
        // named 2024-05-02.
        now_ = QDateTime(QDate(2024, 5, 3), QTime(0, 0, 30));
        log.CheckDate();
        QCOMPARE(ReadRows("RECORD/2024-05-02.db").last().last(), QString("evening"));
        QCOMPARE(ReadRows(OperatorLog::FileName), Rows{AutoRow});
        QCOMPARE(os.calls, QStringList{"sleep 300"});

        // The stored date is now 2024-05-03, so a second check finds no new day. The unchanged
        // number of calls shows that no second move was tried.
        log.CheckDate();
        QCOMPARE(QDir("RECORD").entryList(QDir::Files), QStringList{"2024-05-02.db"});
        QCOMPARE(os.calls.size(), 1);
    }

    void existingDayFileIsNotOverwritten()
    {
        TestWorkDir dir;
        FakeOsActions os;
        QVERIFY(dir.writeFile("RECORD/2024-05-01.db", "older day file"));
        QVERIFY(dir.writeFile(OperatorLog::DateFile, "2024-05-01"));
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.Insert("kept");
        log.StartDayCheck();
        QCOMPARE(ReadFile("RECORD/2024-05-01.db"), QByteArray("older day file"));
        const Rows rows = ReadRows(OperatorLog::FileName);
        // The name is taken, so the rows stay in RECORD.db and another automatic row marks the new
        // day there. "Unlogged" is the level text when no level source was set.
        QCOMPARE(rows, (Rows{AutoRow, {"14.03.07", "Unlogged", "kept"}, AutoRow}));
        // The date moves on even though the file could not be moved.
        QCOMPARE(ReadFile(OperatorLog::DateFile), QByteArray("2024-05-02"));
    }

    void dateFileWithoutADateCountsAsMissing()
    {
        TestWorkDir dir;
        FakeOsActions os;
        QVERIFY(dir.writeFile(OperatorLog::DateFile, "../../etc/passwd"));
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.StartDayCheck();
        QCOMPARE(ReadFile(OperatorLog::DateFile), QByteArray("2024-05-02"));
        // The text is no date, so it must not become part of a file name. No day file appears, and
        // the single automatic row below shows that no new day was started.
        QVERIFY(QDir("RECORD").entryList(QDir::Files).isEmpty());
        QCOMPARE(ReadRows(OperatorLog::FileName), Rows{AutoRow});
    }

    // A date the machine cannot have logged yet (the clock was set back since) or never logged names no
    // day file: today is taken, with a WARNING, and the present file stays in use; today itself is taken.
    void dateFileOfNoDayOfThisMachineCountsAsMissing_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("warning");  // empty: none
        QTest::newRow("tomorrow") << QByteArray("2024-05-03") << "time.txt holds 2024-05-03, a date after today; taking today";
        // Month and day alone would put 01-01 before 05-02; the year has to count in the
        // comparison.
        QTest::newRow("next year") << QByteArray("2025-01-01") << "time.txt holds 2025-01-01, a date after today; taking today";
        QTest::newRow("before 2000") << QByteArray("1999-12-31") << "time.txt holds 1999-12-31, no day of this machine; taking today";
        QTest::newRow("today is taken") << QByteArray("2024-05-02") << QString();
    }
    void dateFileOfNoDayOfThisMachineCountsAsMissing()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, warning);
        TestWorkDir dir;
        FakeOsActions os;
        QVERIFY(dir.writeFile(OperatorLog::DateFile, stored));
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.Insert("kept");
        // Created after the log was opened and written, so only the messages of StartDayCheck are
        // compared.
        MessageCapture messages;
        log.StartDayCheck();
        QCOMPARE(messages.texts(QtWarningMsg), warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(ReadFile(OperatorLog::DateFile), QByteArray("2024-05-02"));
        QCOMPARE(log.StoredDate(), QString("2024-05-02"));
        QVERIFY(QDir("RECORD").entryList(QDir::Files).isEmpty());
        // A move, or a new day started in the same file, would have left an automatic row last.
        QCOMPARE(ReadRows(OperatorLog::FileName).last().last(), QString("kept"));
    }

    // A linked "time.txt" is not read: today is stored, written as a file of its own in the link's place,
    // and the file the link leads to is never touched.
    void linkedDateFileIsNeitherReadNorWrittenThrough_data()
    {
        QTest::addColumn<int>("way");
        const QStringList names = OutsideSentinel::WayNames();
        // placeholder
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i;
    }
    void linkedDateFileIsNeitherReadNorWrittenThrough()
    {
        QFETCH(int, way);
        TestWorkDir dir;
        FakeOsActions os;
        // The outside text is a valid earlier day. Had it been read through the link, the log
        // would have moved to RECORD/2024-05-01.db, so the empty folder below shows it was not.
        OutsideSentinel outside("2024-05-01");
        // The row number is cast straight to the enum, so WayNames must list the names in the
        // order of the Way values.
        QVERIFY(outside.Link(OperatorLog::DateFile, OutsideSentinel::Way(way)));
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.StartDayCheck();
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo(OperatorLog::DateFile).isSymLink());
        QCOMPARE(ReadFile(OperatorLog::DateFile), QByteArray("2024-05-02"));
        QCOMPARE(log.StoredDate(), QString("2024-05-02"));
        QVERIFY(QDir("RECORD").entryList(QDir::Files).isEmpty());
    }

    // A crash in the middle of an entry, and the next start on a new day: the day file leaves complete,
    // and no journal stays behind to be played into the new RECORD.db.
    void crashBeforeANewDayMovesAWholeFile()
    {
        TestWorkDir dir;
        FakeOsActions os;
        QVERIFY(dir.writeFile(OperatorLog::DateFile, "2024-05-01"));
        {
            OperatorLog earlier;
            QVERIFY(earlier.Open());
            earlier.Insert("yesterday");
        }
        // SQLite leaves a rollback journal beside the database when a transaction is cut off, and
        // the next access uses it to undo the half-written pages. The database must be recovered
        // before it is renamed: moved without its journal it could stay torn.
        QVERIFY(SqliteProbe::LeaveHotJournal(OperatorLog::FileName,
                                             "INSERT INTO RECORD VALUES ('23.59.59', 'auto', 'torn')"));
        OperatorLog log;
        UseClock(log);
        QVERIFY(log.Open());
        log.StartDayCheck();

        const QString dayFile = dir.filePath("RECORD/2024-05-01.db");
        QCOMPARE(SqliteProbe::Tables(dayFile), QStringList{"RECORD"});
        // The automatic row and "yesterday"; the torn entry of 23.59.59 was rolled back.
        QCOMPARE(ReadRows(dayFile).size(), 2);
        QCOMPARE(ReadRows(dayFile).last().last(), QString("yesterday"));
        QVERIFY(!QFile::exists(dayFile + "-journal"));
        // SQLite finds a journal by the database's name, so one left here would be taken for that
        // of the new RECORD.db.
        QVERIFY(!QFile::exists(QString(OperatorLog::FileName) + "-journal"));
        log.Insert("today");
        QCOMPARE(ReadRows(OperatorLog::FileName).size(), 2);
    }

    void damagedLogIsMovedAsideAndStartsAgain_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("entry") << false;
        QTest::newRow("clear") << true;
    }
    void damagedLogIsMovedAsideAndStartsAgain()
    {
        QFETCH(bool, clear);
        TestWorkDir dir;
        QVERIFY(dir.writeFile(OperatorLog::FileName, QByteArray(8192, 'x')));
        OperatorLog log;
        UseClock(log);
        // The result is not checked: SQLite reads the file's content only when a statement needs
        // it, so opening alone need not notice the damage.
        log.Open();
        // Announced after Open and before the action, so the warning has to come from the entry or
        // the clearing. The test fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RECORD.db is damaged \\(.*file is not a database.*\\); "
                                                              "moved aside to RECORD.db.damaged-"));
        if (clear)
            log.Clear();
        else
            log.Insert("after the damage");
        const QStringList aside = QDir().entryList({"RECORD.db.damaged-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(ReadFile(aside.first()), QByteArray(8192, 'x'));
        const Rows rows = ReadRows(OperatorLog::FileName);
        // An entry leaves three rows: the automatic one, the note about the damaged file and the
        // entry itself. Clearing removes the first two as well, which leaves none.
        QCOMPARE(rows.size(), clear ? 0 : 3);
        if (!clear) {
            QCOMPARE(rows[0], AutoRow);
            QCOMPARE(rows[1].last(), OperatorLog::DamagedFileText(aside.first()));
            QCOMPARE(rows[2], (QStringList{"14.03.07", "Unlogged", "after the damage"}));
        }
    }

    // Anything else than a regular file in the place of RECORD.db is never opened through: at the start
    // or before the next entry it goes aside under its time, a new log starts with a row saying so, and
    // what a link leads to is never touched.
    void anythingButAFileInTheLogsPlaceGoesAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atStart");
        for (const QString kind : {"a link to a file outside", "a link leading nowhere", "a folder"}) {
            QTest::newRow(qPrintable(kind + QStringLiteral(", at the start"))) << kind << true;
            QTest::newRow(qPrintable(kind + QStringLiteral(", before an entry"))) << kind << false;
        }
    }
    void anythingButAFileInTheLogsPlaceGoesAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atStart);
        TestWorkDir dir;
        OutsideSentinel outside;
        OperatorLog log;
        UseClock(log);
        // Puts the row's obstacle in the place of RECORD.db and returns whether that worked. The
        // name must be free, which is why the second branch removes the log's own file first.
        const auto lay = [&] {
            if (kind == "a folder")
                return QDir().mkdir(OperatorLog::FileName);
            return outside.Link(OperatorLog::FileName, kind == "a link leading nowhere" ? OutsideSentinel::Way::Dangling
                                                                                         : OutsideSentinel::Way::Absolute);
        };
        // Starts before both branches, because the warning comes from Open in one and from Insert
        // in the other.
        MessageCapture messages;
        if (atStart) {
            QVERIFY(lay());
            QVERIFY(log.Open());
        } else {
            QVERIFY(log.Open());
            log.Close();
            QVERIFY(QFile::remove(OperatorLog::FileName));
            QVERIFY(lay());
        }
        QVERIFY(log.Insert("after"));
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        // isFile follows a link to its target, so only the second test shows that a real file now
        // stands here.
        QVERIFY(QFileInfo(OperatorLog::FileName).isFile() && !QFileInfo(OperatorLog::FileName).isSymLink());
        // Qt lists a link that leads nowhere only with the System filter, and AllEntries is needed
        // for the folder.
        const QStringList aside = QDir().entryList({"RECORD.db.damaged-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        // The link itself was renamed; a copy of its target would be a regular file.
        QCOMPARE(QFileInfo(aside.first()).isSymLink(), kind != "a folder");
        const Rows rows = ReadRows(OperatorLog::FileName);
        // Three rows in both branches: where the log was opened first, its file was removed again
        // together with its automatic row.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], AutoRow);
        QCOMPARE(rows[1].last(), OperatorLog::DamagedFileText(aside.first()));
        QCOMPARE(rows[2].last(), QString("after"));
        const QStringList warnings = messages.texts(QtWarningMsg).filter("not opened through it");
        // Exactly one warning: when Open has already moved the obstacle aside, Insert finds a
        // regular file and has nothing to report.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(kind == "a folder" ? "RECORD.db is a folder" : "RECORD.db is a symbolic link (to "),
                 qPrintable(warnings.first()));
    }
};

QTEST_GUILESS_MAIN(TestOperatorLog)
#include "tst_operatorlog.moc"

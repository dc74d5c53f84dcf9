// No start waits on a file of the working folder: a FIFO in the place of any state file the start reads
// (counters, the operator log's and the result database's day, the group index, the group-switch record,
// the note of PARAM.db's repairs) is refused at once with a WARNING naming it, and the start goes on
// with that file's default.
#include <QtTest>

#include "core/params/parametermanager.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "fakeresultclock.h"
#include "fifoinplace.h"
#include "messagecapture.h"
#include "plant/cycle/productioncounters.h"
#include "plant/groupmoves.h"
#include "plant/operatorlog.h"
#include "results/resstatisticsstore.h"
#include "resultworkdir.h"
#include "sysparamfile.h"

namespace {
enum Reader { Counters, LogDay, ResultDay, GroupIndex, SwitchRecord, RepairNote };

// What the start does with the file, as it does it.
void RunReader(int reader)
{
    switch (reader) {
    case Counters: {
        ProductionCounters counters;
        QVERIFY(!counters.Read(QString::fromLatin1(ProductionCounters::FileName)));
        break;
    }
    case LogDay: {
        OperatorLog log;
        QVERIFY(log.Open());
        log.StartDayCheck();
        QCOMPARE(log.StoredDate(), QDate::currentDate().toString("yyyy-MM-dd"));
        break;
    }
    case ResultDay: {
        FakeResultClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
        ResStatisticsStore store;
        QCOMPARE(store.DayName(), QString("2026-12-17"));
        break;
    }
    case GroupIndex: {
        QVERIFY(WriteSysparamFile("PARAM.db", {{"trigInDelay", "1 1 1 1 1 1 1 1"}}));
        QVERIFY(WriteSysparamFile("SN.db", {{"serialNB0", "0"}}));
        ParameterManager manager;
        manager.Load();
        QCOMPARE(manager.LiveParam()->slot[Slot::GroupIndex], 0);
        break;
    }
    case SwitchRecord:
        QCOMPARE(GroupMoves().RecoverAtStart("./paraGroup"), GroupMoves::Result::Refused);
        break;
    case RepairNote:
        QCOMPARE(ParameterManager::RepairsToTell(), QStringList());
        break;
    }
}
}  // namespace

class TestStartStateFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }

    void aFifoInAStateFilesPlaceIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("reader");
        QTest::newRow("count.txt") << "count.txt" << int(Counters);
        QTest::newRow("time.txt") << "time.txt" << int(LogDay);
        QTest::newRow("restime.txt") << "restime.txt" << int(ResultDay);
        QTest::newRow("sysadd.txt") << "sysadd.txt" << int(GroupIndex);
        QTest::newRow(".paraGroup-switch.json") << ".paraGroup-switch.json" << int(SwitchRecord);
        QTest::newRow("PARAM.db.repairs") << "PARAM.db.repairs" << int(RepairNote);
    }
    void aFifoInAStateFilesPlaceIsRefusedAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(int, reader);
        ResultWorkDir dir;
        FakeOsActions os;
        MessageCapture messages;
        {
            FifoInPlace fifo(name);
            QVERIFY(fifo.made());
            RunReader(reader);
            QVERIFY2(!fifo.readerWasHeld(), "the start waited on the FIFO");
        }
        QStringList warnings = messages.texts(QtWarningMsg) + messages.texts(QtCriticalMsg);
        const QString said = name + " is a FIFO, not a file";
        QVERIFY2(!warnings.filter(said).isEmpty(), qPrintable(warnings.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestStartStateFiles)
#include "tst_startstatefiles.moc"

// Closing the stores before the machine or the process ends, and opening them again when the reboot,
// power off or restart does not start.
#include <QtTest>

#include <QSqlDatabase>
#include <csignal>

#include "core/params/parametermanager.h"
#include "plant/databaseflush.h"
#include "plant/operatorlog.h"
#include "core/system/stopsignals.h"
#include "fakeosactions.h"
#include "sqliteprobe.h"
#include "sysparamfile.h"
#include "testworkdir.h"

namespace {
bool ParamOpen() { return QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen(); }

using Action = bool (*)(ParameterManager *, OperatorLog *);

// The parameter stores (PARAM.db, SN.db) written and opened, and the operator log opened, as the plant
// holds them while it runs.
bool OpenStores(ParameterManager &params, OperatorLog &log)
{
    return WriteSysparamFile("PARAM.db", {{"trigInDelay", "1"}}) && WriteSysparamFile("SN.db", {{"serialNB0", "0"}})
           && params.Open() && log.Open();
}

QString LastLogLine()
{
    const QList<QVariantList> rows =
        SqliteProbe::Rows(OperatorLog::FileName, "SELECT remarks FROM RECORD ORDER BY rowid DESC LIMIT 1");
    return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}
}  // namespace
Q_DECLARE_METATYPE(Action)

class TestDatabaseFlush : public QObject
{
    Q_OBJECT
private slots:
    void flushClosesBoth()
    {
        TestWorkDir dir;
        FakeOsActions os;
        ParameterManager params;
        OperatorLog log;
        QVERIFY(OpenStores(params, log));
        FlushDatabases(&params, &log);
        QVERIFY(!ParamOpen());
        QVERIFY(!log.IsOpen());
        QCOMPARE(os.calls, QStringList{"sleep 500"});
    }

    void endAfterFlush_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("calls");  // when it starts
        QTest::addColumn<QString>("line");       // operator log when it does not
        QTest::newRow("reboot") << Action(RebootAfterFlush) << "reboot" << QStringList{"reboot"}
                                << "Reboot failed, databases reopened";
        QTest::newRow("power off") << Action(PowerOffAfterFlush) << "init" << QStringList{"init 0"}
                                   << "Power off failed, databases reopened";
        QTest::newRow("restart") << Action(RestartAfterFlush) << QCoreApplication::applicationFilePath()
                                 << QStringList{"sleep 3000", QCoreApplication::applicationFilePath()}
                                 << "Restart failed, databases reopened";
    }
    void endAfterFlush()
    {
        QFETCH(Action, action);
        QFETCH(QString, program);
        QFETCH(QStringList, calls);
        QFETCH(QString, line);
        for (bool starts : {true, false}) {
            TestWorkDir dir;
            FakeOsActions os;
            ParameterManager params;
            OperatorLog log;
            QVERIFY(OpenStores(params, log));
            if (!starts)
                os.setAnswer(program, OsActions::Result());
            FlushDatabases(&params, &log);
            os.calls.clear();
            QCOMPARE(action(&params, &log), starts);
            QCOMPARE(ParamOpen(), !starts);
            if (starts) {
                QCOMPARE(os.calls, calls);
                QVERIFY(!log.IsOpen());
            } else {
                QVERIFY(!os.calls.contains("exit 0"));
                QVERIFY(log.IsOpen());
                QCOMPARE(LastLogLine(), line);
            }
        }
    }

    // On a development machine the reboot is only logged: the program restarts in its place, so what
    // the reboot was for (a language, a restored group) takes effect.
    void logOnlyRebootRestartsTheProgram()
    {
        TestWorkDir dir;
        FakeOsActions os(true);
        ParameterManager params;
        OperatorLog log;
        QVERIFY(OpenStores(params, log));
        FlushDatabases(&params, &log);
        os.calls.clear();
        QVERIFY(RebootAfterFlush(&params, &log));
        QCOMPARE(os.calls, (QStringList{"sleep 3000", QCoreApplication::applicationFilePath()}));
        QVERIFY(!ParamOpen());
    }

    // Ctrl-C or a service manager's stop during the restart's pause: the program stops in order rather
    // than running on afresh, deaf to it.
    void stopDuringTheRestartPauseWins()
    {
        TestWorkDir dir;
        FakeOsActions os;
        StopSignals stops;
        QSignalSpy stopped(&stops, &StopSignals::stopRequested);
        QCOMPARE(::raise(SIGTERM), 0);
        QVERIFY(StopSignals::Pending());
        QVERIFY(RestartAfterFlush(nullptr, nullptr));
        QCOMPARE(os.calls, QStringList{"sleep 3000"});
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(stopped[0][0].toInt(), int(SIGTERM));
        QVERIFY(!StopSignals::Pending());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFlush)
#include "tst_databaseflush.moc"

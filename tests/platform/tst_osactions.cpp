// The operating-system actions: separate arguments, time limit, log-only mode for machine actions.
#include <QtTest>

#include "core/params/appsettings.h"
#include "messagecapture.h"
#include "platform/osactions.h"
#include "testworkdir.h"

class TestOsActions : public QObject
{
    Q_OBJECT
private slots:
    void argumentsStaySeparate()
    {
        TestWorkDir dir;
        OsActions os;
        const OsActions::Result result = os.Run("printf", {"%s|", "a b", "$(x);y"}, 5000, OsActions::Local);
        QVERIFY(result.started);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, QByteArray("a b|$(x);y|"));
    }

    void missingProgramIsReported()
    {
        TestWorkDir dir;
        OsActions os;
        MessageCapture log;
        const OsActions::Result result = os.Run("no-such-program-here", {}, 1000, OsActions::Local);
        QVERIFY(!result.started);
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
    }

    void overdueProgramIsStopped()
    {
        TestWorkDir dir;
        OsActions os;
        MessageCapture log;
        const OsActions::Result result = os.Run("sleep", {"30"}, 100, OsActions::Local);
        QVERIFY(result.started);
        QVERIFY(!result.finished);
    }

    // Only harmless programs are used: a fault here must not touch the machine.
    void logOnlyModeLogsMachineActions()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("monitor.ini", "[os]\nlogOnly=true\n"));
        AppSettings::Reload();
        OsActions os;
        QVERIFY(os.logOnly());
        MessageCapture log;
        const OsActions::Result machine = os.Run("touch", {"machine-ran"}, 5000, OsActions::Machine);
        QVERIFY(!machine.started);
        QVERIFY(!os.StartDetached("touch", {"detached-ran"}, OsActions::Machine));
        QCOMPARE(log.texts(), (QStringList{"log-only, not run: touch machine-ran", "log-only, not run: touch detached-ran"}));
        const OsActions::Result local = os.Run("touch", {"local-ran"}, 5000, OsActions::Local);
        QVERIFY(local.finished);
        QVERIFY(!QFile::exists("machine-ran"));
        QVERIFY(!QFile::exists("detached-ran"));
        QVERIFY(QFile::exists("local-ran"));
    }

    void withoutSettingMachineActionsRun()
    {
        TestWorkDir dir;
        OsActions os;
        QVERIFY(!os.logOnly());
        QVERIFY(os.Run("touch", {"ran"}, 5000, OsActions::Machine).finished);
        QVERIFY(QFile::exists("ran"));
    }
};

QTEST_GUILESS_MAIN(TestOsActions)
#include "tst_osactions.moc"

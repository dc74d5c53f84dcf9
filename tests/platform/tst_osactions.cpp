// The operating-system actions: separate arguments, time limit, log-only mode for machine actions (the
// program's own restart and the flush excepted).
#include <QtTest>

#include "platform/appsettings.h"
#include "fakeosactions.h"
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

    // The double replaces only the running and starting of programs: the log-only rule is the real one.
    void logOnlyModeGuardsOnlyTheMachine_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("calls");  // what passed the guard
        QTest::addColumn<QStringList>("logged");
        const QString self = QCoreApplication::applicationFilePath();
        QTest::newRow("reboot") << 0 << false << QStringList() << QStringList{"log-only, not run: reboot"};
        QTest::newRow("power off") << 1 << false << QStringList() << QStringList{"log-only, not run: init 0"};
        QTest::newRow("mount") << 2 << false << QStringList()
                               << QStringList{"log-only, not run: mount -o nosuid,nodev,noexec /dev/sdz1 /mnt"};
        QTest::newRow("umount") << 3 << false << QStringList() << QStringList{"log-only, not run: umount /mnt"};
        QTest::newRow("clock") << 4 << false << QStringList()
                               << QStringList{"log-only, not run: date -s 2026-03-05 14:20:07",
                                              "log-only, not run: hwclock --systohc"};
        QTest::newRow("sync: logged, counts as done") << 5 << true << QStringList()
                                                      << QStringList{"log-only, not run: sync"};
        QTest::newRow("the program's own restart runs") << 6 << true << QStringList{self} << QStringList();
    }
    void logOnlyModeGuardsOnlyTheMachine()
    {
        QFETCH(int, action);
        QFETCH(bool, answer);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, logged);
        FakeOsActions os(true);
        MessageCapture log;
        bool result = false;
        switch (action) {
        case 0: result = os.Reboot(); break;
        case 1: result = os.PowerOff(); break;
        case 2: result = os.Mount("/dev/sdz1", "/mnt", 1000); break;
        case 3: result = os.Umount("/mnt", 1000); break;
        case 4: result = os.SetClock(QDateTime(QDate(2026, 3, 5), QTime(14, 20, 7))); break;
        case 5: result = os.Sync(); break;
        case 6: result = os.SelfRestart(); break;
        }
        QCOMPARE(result, answer);
        QCOMPARE(os.calls, calls);
        QCOMPARE(log.texts(), logged);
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

// The program's restart in place and the IO board. In this process, with the replacement stood in for:
// from before the restart's pause the mould close is forbidden (an NG stop's alarm kept), the board
// still polled; at the replacement the IO thread has ended, the port and its lock are gone and the
// cameras are closed; a replacement that does not come takes all of it back. A reboot or power off
// forbids the mould close on the board before it is started, and ends that when it does not start. For real, in a child: two
// restarts in place within a few seconds, the second leaving the port's lock as the serial library
// leaves it, and the board is still polled and its input edge runs a check.
#include <QtTest>

#include <QApplication>
#include <QDeadlineTimer>

#include "boardsimulator.h"
#include "plant/cycle/cycleverdict.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "devices/io/ioserialport.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "modalanswer.h"
#include "platform/osactions.h"
#include "restartedchild.h"
#include "settings/settingshost.h"
#include "results/temperaturechartdata.h"
#include "vision/view/cammerwidget.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 60000;
constexpr int RestartPauseMs = 3000;
constexpr int OutClose = 1 << 0;
constexpr int OutAlarm = 1 << 2;
constexpr char BoardVariable[] = "MONITOR_RESTART_BOARD";

bool LockExists(const QString &device)
{
    for (const QString &path : SerialLockFileCandidates(device)) {
        if (QFile::exists(path))
            return true;
    }
    return false;
}

// Waits until the board holds `want` in the outputs of `mask`.
bool WaitForBoardOutputs(const BoardSimulator &board, int mask, int want)
{
    const QDeadlineTimer deadline(Bound);
    while ((board.outputs() & mask) != want) {
        if (deadline.hasExpired())
            return false;
        board.waitForCommands(board.commands().size() + 1, 100);
    }
    return true;
}

bool CamerasOpen(MoJuWizard *window, bool open)
{
    for (int c = 0; c < CameraCount; ++c) {
        if (window->plant()->Station(c)->cameraOpen != open)
            return false;
    }
    return CameraCount > 0;
}

// The cavity check on input 0 without delay, its OK and NG as pulses: a check never stops the machine.
void CavityCheckOnInput0(SysParam &r)
{
    r.slot[Slot::ProductDetection] = 0;
    r.DeriveFromIoMode();
    r.slot[Slot::TriggerDelay0 + 1] = 0;
    r.slot[Slot::OkNgPulses] = 1;
}

// One run of the child: the whole window on the test's board; the first run restarts through the
// program's own step, the second replaces the process with the port still open (its lock stays, as
// from an exec that did not let go), the third waits for a check.
int RestartingRun(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int run = RestartedChild::Run();
    const QString device = qEnvironmentVariable(BoardVariable);
    const bool lockLeft = LockExists(device);
    MainWindowFixture fixture;
    fixture.useIoDevice(device);
    fixture.addCameras({"A1"});
    CavityCheckOnInput0(fixture.record());
    if (!fixture.openParamStore())
        return 2;
    TemperatureChartData::instance()->Init();
    MoJuWizard *window = fixture.build();
    Plant *plant = window->plant();
    plant->StartIOThread();
    // The real replacement of the process from here on.
    OsActions::setInstance(nullptr);
    RestartedChild::Report(QStringLiteral("up"),
                           {{QStringLiteral("connected"), QString::number(plant->controlPort->BoardConnected())},
                            {QStringLiteral("lockLeft"), QString::number(lockLeft)}});
    if (run < 3) {
        RestartedChild::SetNextRun(run + 1);
        if (run == 1)
            plant->RestartProgram();
        else
            OsActions::instance()->SelfRestart();
        RestartedChild::Report(QStringLiteral("returned"));
        return 1;
    }
    const QDeadlineTimer deadline(Bound);
    while (plant->State().counters.mouldsTotal == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    RestartedChild::Report(QStringLiteral("checked"),
                           {{QStringLiteral("moulds"), QString::number(plant->State().counters.mouldsTotal)}});
    return plant->State().counters.mouldsTotal > 0 ? 0 : 3;
}
}  // namespace

class TestRestartInPlace : public QObject
{
    Q_OBJECT
private slots:
    void restartHoldsTheMachineThenLetsGo_data()
    {
        QTest::addColumn<bool>("ngStop");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("running") << false << true;
        QTest::newRow("an NG stop holds the machine") << true << true;
        QTest::newRow("the replacement does not come") << false << false;
    }
    void restartHoldsTheMachineThenLetsGo()
    {
        QFETCH(bool, ngStop);
        QFETCH(bool, replaced);
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        Plant *plant = window->plant();
        ControlPort *port = plant->controlPort;
        plant->StartIOThread();
        QVERIFY(board.waitForCommands(4, Bound));
        // Detection runs: the mould close is allowed once the cycle has the board's inputs.
        QTRY_VERIFY_WITH_TIMEOUT(!plant->FirstInputsPending(), Bound);
        QVERIFY(WaitForBoardOutputs(board, OutClose, 0));
        if (ngStop) {
            port->SetOutput(CycleState::OutputAlarm, true);
            port->PublishOutputs();
            QVERIFY(WaitForBoardOutputs(board, OutAlarm, OutAlarm));
        }
        const int before = port->WantedWord();

        FakeOsActions &os = fixture.os();
        bool heldAtPause = false;
        bool alarmAtPause = false;
        bool ownedAtPause = false;
        os.onSleep([&](int ms) {
            if (ms != RestartPauseMs)
                return;
            ownedAtPause = port->ioThread() && port->BoardConnected() && CamerasOpen(window, true);
            heldAtPause = WaitForBoardOutputs(board, OutClose, OutClose);
            alarmAtPause = (board.outputs() & OutAlarm) != 0;
        });
        bool letGo = false;
        const QString program = QCoreApplication::applicationFilePath();
        os.onRun(program, [&](const QStringList &) {
            letGo = !port->ioThread() && !LockExists(board.devicePath()) && CamerasOpen(window, false);
        });
        if (!replaced) {
            OsActions::Result refused;
            refused.started = false;
            os.setAnswer(program, refused);
        }

        ModalAnswer answer(ModalAnswer::Confirm);
        QCOMPARE(plant->RestartProgram(), replaced);
        QCOMPARE(os.count(program), 1);
        QVERIFY(ownedAtPause);
        QVERIFY(heldAtPause);
        QCOMPARE(alarmAtPause, ngStop);
        QVERIFY(letGo);
        if (replaced) {
            QCOMPARE(answer.answered(), 0);
            return;
        }
        // Taken back: the box, the board polled again with the word of before, the cameras grabbing.
        QCOMPARE(answer.answered(), 1);
        QVERIFY(port->BoardConnected());
        QVERIFY(port->ioThread());
        QCOMPARE(port->WantedWord(), before);
        const int seen = board.commands().size();
        QVERIFY(board.waitForCommands(seen + 4, Bound));
        QVERIFY(WaitForBoardOutputs(board, OutClose, 0));
        QVERIFY(CamerasOpen(window, true));
    }

    void aRebootHoldsTheMachineBeforeItStarts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("ngStop");
        QTest::addColumn<bool>("starts");
        QTest::newRow("a reboot from the settings") << "reboot" << false << true;
        QTest::newRow("a power off during an NG stop keeps its alarm") << "power off" << true << true;
        QTest::newRow("the plant's reboot") << "plant reboot" << false << true;
        QTest::newRow("a reboot that does not start ends the hold") << "reboot" << false << false;
    }
    void aRebootHoldsTheMachineBeforeItStarts()
    {
        QFETCH(QString, action);
        QFETCH(bool, ngStop);
        QFETCH(bool, starts);
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1"});
        Plant *plant = fixture.build()->plant();
        ControlPort *port = plant->controlPort;
        plant->StartIOThread();
        QVERIFY(board.waitForCommands(4, Bound));
        QTRY_VERIFY_WITH_TIMEOUT(!plant->FirstInputsPending(), Bound);
        QVERIFY(WaitForBoardOutputs(board, OutClose, 0));
        if (ngStop) {
            port->SetOutput(CycleState::OutputAlarm, true);
            port->PublishOutputs();
            QVERIFY(WaitForBoardOutputs(board, OutAlarm, OutAlarm));
        }
        const int before = port->WantedWord();

        // The board has the close forbidden while the action is being started.
        const QString program = action == QLatin1String("power off") ? QStringLiteral("init") : QStringLiteral("reboot");
        FakeOsActions &os = fixture.os();
        bool heldAtAction = false;
        bool alarmAtAction = false;
        os.onRun(program, [&](const QStringList &) {
            heldAtAction = WaitForBoardOutputs(board, OutClose, OutClose);
            alarmAtAction = (board.outputs() & OutAlarm) != 0;
        });
        if (!starts) {
            OsActions::Result refused;
            refused.started = false;
            os.setAnswer(program, refused);
        }
        ModalAnswer answer(ModalAnswer::Confirm);
        bool started = false;
        if (action == QLatin1String("plant reboot"))
            started = plant->RebootMachine();
        else if (action == QLatin1String("power off"))
            started = SettingsHost::Instance()->PowerOff();
        else
            started = SettingsHost::Instance()->Reboot();
        QCOMPARE(started, starts);
        QCOMPARE(os.count(program), 1);
        QVERIFY(heldAtAction);
        QCOMPARE(alarmAtAction, ngStop);
        if (starts) {
            QVERIFY(port->GetIO(true, CycleState::OutputClose));
            return;
        }
        // Not started: the box, and the machine as before.
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(port->WantedWord(), before);
        QVERIFY(WaitForBoardOutputs(board, OutClose, 0));
    }

    void twoRestartsInPlaceKeepTheBoard()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        TestWorkDir dir;
        RestartedChild child(dir.path(), {{QString::fromLatin1(BoardVariable), board.devicePath()}});
        QVERIFY(child.Start());
        const qint64 pid = child.process().processId();
        int runOneCommands = 0;
        for (int run = 1; run <= 3; ++run) {
            const QMap<QString, QString> up = child.WaitFor(QStringLiteral("up"), run, Bound);
            QVERIFY2(!up.isEmpty(), qPrintable(child.Lines().join('\n') + '\n' + child.Output()));
            QCOMPARE(up.value(QStringLiteral("pid")), QString::number(pid));
            QCOMPARE(up.value(QStringLiteral("connected")), QStringLiteral("1"));
            // The third run found the lock the second left, naming the same process.
            if (run == 3)
                QCOMPARE(up.value(QStringLiteral("lockLeft")), QStringLiteral("1"));
            // Polled by this run.
            const int seen = board.commands().size();
            QVERIFY(board.waitForCommands(seen + 4, Bound));
            if (run == 1)
                runOneCommands = seen;
            if (run == 2) {
                // The first run forbade the mould close before it let go; the second releases it again.
                bool held = false;
                const QList<BoardSimulator::Command> commands = board.commands();
                for (int i = runOneCommands; i < seen; ++i)
                    held = held || (commands[i].code == 1 && (commands[i].value & OutClose) != 0);
                QVERIFY(held);
            }
        }
        QVERIFY(WaitForBoardOutputs(board, OutClose, 0));
        board.injectInputs(0x1);
        const QMap<QString, QString> checked = child.WaitFor(QStringLiteral("checked"), 3, Bound);
        QVERIFY2(!checked.isEmpty(), qPrintable(child.Lines().join('\n') + '\n' + child.Output()));
        QCOMPARE(checked.value(QStringLiteral("moulds")), QStringLiteral("1"));
        QVERIFY(child.WaitForEnd(Bound));
        QCOMPARE(child.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process().exitCode(), 0);
        QVERIFY(!child.Lines().join('\n').contains(QStringLiteral("returned")));
    }
};

int main(int argc, char *argv[])
{
    if (RestartedChild::IsChild())
        return RestartingRun(argc, argv);
    QApplication app(argc, argv);
    TestRestartInPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restartinplace.moc"

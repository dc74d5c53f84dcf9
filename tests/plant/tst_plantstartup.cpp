// The plant's whole start-up with no window: stand-ins for its screens, stand-in cameras and a board
// simulator behind a pseudo-terminal. Before the cameras open nothing is served; once they are, Modbus
// serves the stopped state, the group and the counters; the run then starts detection or comes up held as
// before a restart, and the board never sees the close allowed before the cycle has read its inputs.
#include <QDeadlineTimer>
#include <QFile>
#include <QtTest>

#include <chrono>

#include "boardsimulator.h"
#include "core/params/sysparam.h"
#include "core/text/texttable.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "fakeplantscreens.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/plant.h"
#include "plant/restarthold.h"
#include "results/savefialimagethread.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 60000;
constexpr int OutClose = 1 << 0;
}  // namespace

class TestPlantStartup : public QObject
{
    Q_OBJECT
private slots:
    void thePlantStartsWithoutAWindow_data()
    {
        QTest::addColumn<bool>("heldBefore");  // the run before restarted while the machine was held
        QTest::newRow("detection runs") << false;
        QTest::newRow("the run before restarted while held: it stays held") << true;
    }
    void thePlantStartsWithoutAWindow()
    {
        QFETCH(bool, heldBefore);
        BoardSimulator board;
        QVERIFY(board.isValid());
        // The mould stands closed.
        board.setInputs(0x0);
        MainWindowFixture fixture;
        // Through a link of the working folder: a settings file of another size than the fixture's first.
        const QString device = fixture.dir().filePath(QStringLiteral("board-tty"));
        QVERIFY(QFile::link(board.devicePath(), device));
        fixture.useIoDevice(device);
        fixture.addCameras({"A1", "B2"});
        fixture.record().slot[Slot::GroupIndex] = 2;
        QByteArray counts = "0 0 12 5 ";
        for (int i = 2; i < 8; ++i)
            counts += "0 0 ";
        counts += "70000 3 ";
        fixture.dir().writeFile(QStringLiteral("count.txt"), counts);
        if (heldBefore) {
            RestartHold::Held held;
            held.position = 1;
            held.ngCameras = 1 << 1;
            QVERIFY(RestartHold::Write(held));
        }

        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        int hookRuns = 0;
        bool servedBeforeCameras = true;
        int camerasBefore = -1;
        plant.Start(*SysParamLive, [] { return 0; }, [&] {
            ++hookRuns;
            servedBeforeCameras = plant.modbusServer->IsListening();
            camerasBefore = OpenedCameras.size();
        });
        QCOMPARE(hookRuns, 1);
        QVERIFY(!servedBeforeCameras);
        QCOMPARE(camerasBefore, 0);
        QCOMPARE(CameraCount, 2);
        QVERIFY(plant.Station(0) && plant.Station(1));
        // Served now: detection not yet running, the group and the counters of "count.txt".
        QVERIFY(plant.modbusServer->IsListening());
        QCOMPARE(ReadRegisters(*plant.modbusServer, 0, 3), (QVector<int>{0, 0, 2}));
        QCOMPARE(ReadRegisters(*plant.modbusServer, ModbusRegisterMap::CameraCounts0 + 6, 6),
                 (QVector<int>{0, 12, 0, 5, 0, 7}));
        QVERIFY(!plant.timer(CycleTimer::Run)->isActive());

        const Plant::StartNotices notices = plant.StartRunning();
        QVERIFY(notices.heldText.isEmpty());
        QVERIFY(notices.refusedGroup.isEmpty());
        QVERIFY(gpSaveFialImageThread && gpSaveFialImageThread->isRunning());
        QVERIFY(plant.timer(CycleTimer::Run)->isActive());
        QCOMPARE(plant.HeldAfterRestart(), heldBefore);
        QCOMPARE(plant.State().detectionState,
                 int(heldBefore ? CycleState::DetectStopped : CycleState::DetectRunning));
        QCOMPARE(ReadRegisters(*plant.modbusServer, 0, 3), (QVector<int>{heldBefore ? 0 : 1, heldBefore ? 2 : 0, 2}));
        QCOMPARE(screens.notices, heldBefore ? QStringList{TextRow(Plant::TextHeldAfterRestart)} : QStringList());
        QVERIFY(MainWindowFixture::RecordRows().last().endsWith(TextRow(150).arg(2)));

        // The IO thread: every word before the cycle has read the board's inputs forbids the close; then
        // the closed mould lets it through, unless the machine is held.
        plant.StartIOThread();
        QVERIFY(board.waitForCommands(4, Bound));
        auto before = std::chrono::steady_clock::now();
        const QDeadlineTimer deadline(Bound);
        while (plant.FirstInputsPending() && !deadline.hasExpired()) {
            before = std::chrono::steady_clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(!plant.FirstInputsPending());
        const QList<int> words = board.outputWordsBefore(before);
        QVERIFY(!words.isEmpty());
        for (int word : words)
            QVERIFY2((word & OutClose) != 0, qPrintable(QStringLiteral("close allowed in %1").arg(word, 0, 16)));
        const int sent = board.commands().size();
        QVERIFY(board.waitForCommands(sent + 4, Bound));
        QTRY_COMPARE_WITH_TIMEOUT(board.outputs() & OutClose, heldBefore ? OutClose : 0, Bound);
    }
};

QTEST_GUILESS_MAIN(TestPlantStartup)
#include "tst_plantstartup.moc"

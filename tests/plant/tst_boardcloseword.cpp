// The mould close on the IO board at the start of a run and between the cycle's looks at the inputs: the
// whole window with its simulated cameras on a board simulator behind a pseudo-terminal. A run's first word
// forbids the close until the cycle has the board's inputs, so a mould found open is let through only by
// its own verdict and a mould found closed is let through at once; a mould that opens and closes again
// while the cycle is busy (here: while it does not look) is checked all the same, during the last
// verdict's pulse.
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <chrono>

#include "boardsimulator.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "mouldsetup.h"
#include "plant/cycle/cyclehost.h"
#include "results/temperaturechartdata.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 60000;
const cv::Size FullHd(1920, 1080);
constexpr int Cavity = 1;
constexpr int OutClose = 1 << 0;
constexpr int OutEjector = 1 << 1;
constexpr int OutAlarm = 1 << 2;

int ResultRows()
{
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closeWordRead"));
        db.setDatabaseName(QStringLiteral("ResStatistics.db"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT COUNT(*) FROM res_report"));
            if (query.next())
                rows = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("closeWordRead"));
    return rows;
}

// The cavity check on input 0 over the simulated mould of the first camera, its delay in tenths of a second.
bool CavityCheck(MainWindowFixture &fixture, int delay, bool pulses)
{
    SysParam &r = fixture.record();
    SetDefectCheck(r, false);
    r.slot[Slot::TriggerDelay0 + Cavity] = delay;
    r.slot[Slot::OkNgPulses] = pulses ? 1 : 0;
    // A pulse long enough to outlast what the test does while it lasts.
    r.slot[Slot::ClampPulse] = 100;
    const cv::Mat mould = MouldPicture(FullHd);
    return SaveSimulatedMould(mould, WithPartLeft(mould)) && fixture.openParamStore() &&
           SaveDefectRoi(0, Cavity, MouldDefectRoi);
}

// The board through a link of the working folder: a settings file of another size than the fixture's
// first, which the settings cache could take for the same file.
void UseBoard(MainWindowFixture &fixture, const BoardSimulator &board)
{
    const QString device = fixture.dir().filePath(QStringLiteral("board-tty"));
    QFile::link(board.devicePath(), device);
    fixture.useIoDevice(device);
}


// Waits, serving the event loop, until the board holds `want` in the outputs of `mask`.
bool WaitForBoardOutputs(const BoardSimulator &board, int mask, int want)
{
    const QDeadlineTimer deadline(Bound);
    while ((board.outputs() & mask) != want) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
}  // namespace

class TestBoardCloseWord : public QObject
{
    Q_OBJECT
private slots:
    void aRunsFirstWordForbidsTheClose_data()
    {
        QTest::addColumn<bool>("mouldOpen");
        QTest::addColumn<bool>("inverted");  // the mould-open input is active at its low level
        QTest::newRow("the mould open at the start: only its verdict lets the close through") << true << false;
        QTest::newRow("the mould open at the start on an inverted input") << true << true;
        QTest::newRow("the mould closed at the start: the close follows the inputs") << false << false;
        QTest::newRow("the mould closed at the start on an inverted input") << false << true;
    }
    void aRunsFirstWordForbidsTheClose()
    {
        QFETCH(bool, mouldOpen);
        QFETCH(bool, inverted);
        BoardSimulator board;
        QVERIFY(board.isValid());
        // The board reports the mould as it stands before the program has sent anything.
        board.setInputs(mouldOpen != inverted ? 0x1 : 0x0);
        MainWindowFixture fixture;
        UseBoard(fixture, board);
        fixture.record().slot[Slot::InputInvert0] = inverted ? 1 : 0;
        QVERIFY(CavityCheck(fixture, 10, false));
        TemperatureChartData::instance()->Init();
        MoJuWizard *window = fixture.build();
        Plant *plant = window->plant();
        // The clean mould is in the camera when the check runs.
        OpenedCameras.at(0)->LoadSimulatedFrame();
        OpenedCameras.at(0)->LoadSimulatedFrame();
        plant->StartIOThread();
        QVERIFY(board.waitForCommands(4, Bound));

        // Until the moment before the verdict (or before the inputs were taken), every word sent forbids
        // the close, the first among them.
        auto before = std::chrono::steady_clock::now();
        const QDeadlineTimer deadline(Bound);
        while ((mouldOpen ? plant->State().counters.mouldsTotal == 0 : plant->FirstInputsPending()) &&
               !deadline.hasExpired()) {
            before = std::chrono::steady_clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(!plant->FirstInputsPending());
        const QList<int> words = board.outputWordsBefore(before);
        QVERIFY(!words.isEmpty());
        for (int word : words)
            QVERIFY2((word & OutClose) != 0, qPrintable(QStringLiteral("close allowed in %1").arg(word, 0, 16)));
        if (mouldOpen) {
            QCOMPARE(plant->State().counters.mouldsTotal, 1u);
            QCOMPARE(plant->State().counters.mouldsNg, 0u);
        } else {
            QCOMPARE(plant->State().counters.mouldsTotal, 0u);
        }
        // Then the close goes through: by the mould's OK, or because the mould is closed.
        QVERIFY(WaitForBoardOutputs(board, OutClose, 0));
    }

    void aMouldOpenedWhileTheCycleDoesNotLookIsChecked()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        UseBoard(fixture, board);
        QVERIFY(CavityCheck(fixture, 0, true));
        TemperatureChartData::instance()->Init();
        MoJuWizard *window = fixture.build();
        Plant *plant = window->plant();
        plant->StartIOThread();
        QVERIFY(board.waitForCommands(4, Bound));
        QTRY_VERIFY_WITH_TIMEOUT(!plant->FirstInputsPending(), Bound);

        // A mould with a part left: the NG pulse.
        OpenedCameras.at(0)->LoadSimulatedFrame();
        board.injectInputs(0x1);
        QVERIFY(WaitForBoardOutputs(board, OutClose | OutEjector | OutAlarm, OutClose | OutAlarm));
        QCOMPARE(plant->State().counters.mouldsTotal, 1u);
        board.injectInputs(0x0);
        QTRY_VERIFY_WITH_TIMEOUT(!plant->controlPort->GetIO(false, 0), Bound);
        QVERIFY(plant->TimerActive(CycleTimer::NotAllowClose));

        // During that pulse the next mould opens and closes again while the cycle is held up: the IO
        // thread polls the board meanwhile, the cycle does not look.
        OpenedCameras.at(0)->LoadSimulatedFrame();
        board.injectInputs(0x1);
        QVERIFY(board.waitForCommands(board.commands().size() + 4, Bound));
        board.injectInputs(0x0);
        QVERIFY(board.waitForCommands(board.commands().size() + 4, Bound));

        // Its check runs once the cycle looks again: counted, a result row, the OK pulse on the board.
        QTRY_COMPARE_WITH_TIMEOUT(plant->State().counters.mouldsTotal, 2u, Bound);
        QCOMPARE(plant->State().counters.mouldsNg, 1u);
        QTRY_COMPARE_WITH_TIMEOUT(ResultRows(), 2, Bound);
        QVERIFY(WaitForBoardOutputs(board, OutClose | OutEjector | OutAlarm, OutEjector));
    }
};

QTEST_MAIN(TestBoardCloseWord)
#include "tst_boardcloseword.moc"

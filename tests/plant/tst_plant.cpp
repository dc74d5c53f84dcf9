// The running plant with no window built (the program runs without a screen here, so no widget can be
// made): its timers, each one, fired as production fires it, run the cycle's own entry for its id (the
// debounce of its input, the delay of its index, the slot that stops it); the day check moves the
// operator log to the new day; start takes its own copies of the record; a camera's station detects,
// simulated pictures in, verdict and result out, and reads and tells the plant with no window.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cyclehost.h"
#include "plant/cycle/machinecycle.h"
#include "plant/plant.h"
#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "fakeosactions.h"
#include "fakeplantscreens.h"
#include "iotestfixture.h"
#include "plant/operatorlog.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/cameras/simulatecamera.h"
#include "mouldsetup.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/templatefiles.h"
#include "vision/stationcontext.h"
#include "vision/view/camerastation.h"
#include "sqliteprobe.h"
#include "testworkdir.h"

namespace {
// Fires the timer as its time running out would, once.
void Fire(QTimer *timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}
}  // namespace

class TestPlant : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        cameraCount_ = CameraCount;
        detectCount_ = DetectCount;
        CameraCount = 0;
    }
    void cleanup()
    {
        ResetCameraRegistry();
        CameraCount = cameraCount_;
        DetectCount = detectCount_;
    }

    void selfStoppingTimersRunTheirSlot_data()
    {
        QTest::addColumn<int>("timer");
        for (int j = 0; j < CycleState::TriggerInputs; ++j)
            QTest::addRow("debounce %d", j) << CycleTimer::Debounce0 + j;
        QTest::newRow("input time-out") << CycleTimer::InputTimeout;
        QTest::newRow("result display") << CycleTimer::ResultShow;
        QTest::newRow("NG-out pulse") << CycleTimer::NgOut;
        QTest::newRow("not-allow-close") << CycleTimer::NotAllowClose;
        QTest::newRow("not-allow-ejector") << CycleTimer::NotAllowEjector;
        QTest::newRow("output 4 after input 3") << CycleTimer::Output4First;
        QTest::newRow("output 4 after input 4") << CycleTimer::Output4Second;
        QTest::newRow("alarm reset") << CycleTimer::AlarmReset;
    }

    // Each of these timers is stopped by the slot of its own id, and only by that one.
    void selfStoppingTimersRunTheirSlot()
    {
        QFETCH(int, timer);
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        for (int id = 0; id < CycleTimer::Count; ++id)
            plant.timer(id)->start(60000);
        Fire(plant.timer(timer));
        for (int id = 0; id < CycleTimer::Count; ++id)
            QCOMPARE(plant.timer(id)->isActive(), id != timer);
    }

    // Debounce timer j takes the present level of input j as its latch, not another input's.
    void debounceTimerLatchesItsOwnInput_data()
    {
        QTest::addColumn<int>("input");
        for (int j = 0; j < CycleState::TriggerInputs; ++j)
            QTest::addRow("input %d", j) << j;
    }

    void debounceTimerLatchesItsOwnInput()
    {
        QFETCH(int, input);
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        for (bool &latch : plant.MutableState().inputLatch)
            latch = true;
        Fire(plant.timer(CycleTimer::Debounce0 + input));
        for (int j = 0; j < CycleState::TriggerInputs; ++j)
            QCOMPARE(plant.State().inputLatch[j], j != input);
    }

    // Delay timer k counts down the delay of index k by one tick and keeps running.
    void delayTimerCountsDownItsOwnDelay_data()
    {
        QTest::addColumn<int>("index");
        for (int k = 0; k < MaxPositions; ++k)
            QTest::addRow("delay %d", k) << k;
    }

    void delayTimerCountsDownItsOwnDelay()
    {
        QFETCH(int, index);
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        for (float &delay : plant.MutableState().remainingDelay)
            delay = 1.0f;
        QTimer *timer = plant.timer(CycleTimer::Delay0 + index);
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), MachineCycle::DelayTickMs);
        timer->start();
        Fire(timer);
        QVERIFY(timer->isActive());
        for (int k = 0; k < MaxPositions; ++k)
            QCOMPARE(plant.State().remainingDelay[k], k == index ? 0.9f : 1.0f);
    }

    // The Run timer is single-shot and runs one cycle step, which arms it again for the next.
    void runTimerRunsOneCycleStep()
    {
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        QTimer *run = plant.timer(CycleTimer::Run);
        QVERIFY(run->isSingleShot());
        QVERIFY(plant.timer(CycleTimer::AlarmReset)->isSingleShot());
        const int before = plant.State().runCounter;
        Fire(run);
        QCOMPARE(plant.State().runCounter, before + 1);
        QVERIFY(run->isActive());
        QCOMPARE(run->interval(), MachineCycle::RunPeriodMs);
    }

    // Detection start and stop reach the screens, so the start/stop button follows at once.
    void detectionStateChangesReachTheScreens()
    {
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        plant.SetStopDetect();
        QCOMPARE(plant.State().detectionState, int(CycleState::DetectStopped));
        plant.StartDetect();
        QCOMPARE(plant.State().detectionState, int(CycleState::DetectRunning));
        QCOMPARE(screens.stateChanges, 2);
    }

    // The manual capture asks the plant's editor screens what stands in front and tells the operator
    // through the plant's alerts: it waits for the settings wizard or the editor column to close, and a
    // product capture with product detection off is refused in a box the operator closes.
    void manualCaptureAsksTheScreens_data()
    {
        QTest::addColumn<bool>("wizardShown");
        QTest::addColumn<bool>("editorShown");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("warned");
        QTest::newRow("cavity, nothing in front") << false << false << 1 << true << false;
        QTest::newRow("settings wizard in front") << true << false << 1 << false << false;
        QTest::newRow("editor column in front") << false << true << 1 << false << false;
        QTest::newRow("product, detection off") << false << false << 0 << false << true;
    }

    void manualCaptureAsksTheScreens()
    {
        QFETCH(bool, wizardShown);
        QFETCH(bool, editorShown);
        QFETCH(int, position);
        QFETCH(bool, queued);
        QFETCH(bool, warned);
        IoTestFixture io;
        io.record().slot[Slot::ProductDetection] = 0;
        io.record().DeriveFromIoMode();
        FakePlantScreens screens;
        screens.editor.wizardShown = wizardShown;
        screens.editor.editorShown = editorShown;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        const int none = plant.State().queuedPosition;
        plant.cycle()->SlotManualTrig(position);
        QCOMPARE(plant.State().queuedPosition, queued ? position : none);
        QCOMPARE(screens.modalWarnings.size(), warned ? 1 : 0);
    }

    // The operator's area check holds the cycle: a verdict asked meanwhile returns at once, leaving no trace.
    // Closing the editor shows the normal view; only after the check it releases the hold and ends
    // re-sampling: detection runs, the verdict decided again is shown as a result, every model is rebuilt.
    void leavingTheEditorEndsTheAreaCheck_data()
    {
        QTest::addColumn<bool>("areaCheck");
        QTest::newRow("after an area check") << true;
        QTest::newRow("after plain editing") << false;
    }

    void leavingTheEditorEndsTheAreaCheck()
    {
        QFETCH(bool, areaCheck);
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        plant.SetStopDetect();
        plant.ShowEditingView();
        if (areaCheck) {
            plant.HoldForAreaCheck();
            plant.MutableState().lastVerdictNg = true;
            plant.cycle()->verdict().CheckNG(false);
            QVERIFY(plant.State().lastVerdictNg);
        }
        plant.LeaveEditor();
        QCOMPARE(plant.State().viewMode, int(areaCheck ? CycleState::ViewResult : CycleState::ViewNormal));
        QVERIFY(!plant.State().editorHold);
        QCOMPARE(plant.State().retrainAll, areaCheck);
        QCOMPARE(plant.State().detectionState, int(areaCheck ? CycleState::DetectRunning : CycleState::DetectStopped));
        QCOMPARE(plant.State().displayState == CycleState::DisplayResult, areaCheck);
    }

    // Start reads the plant's own start-up copies of the record it is given (the side of IO modes 1 and 2
    // by their sub-mode, the first position by product detection, the pictures kept, the statistics
    // switch) and opens what runs the machine before any screen is built.
    void startTakesItsStartupCopies_data()
    {
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<int>("subMode");
        QTest::addColumn<int>("productDetection");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("position");
        QTest::newRow("mode 0, product detection") << 0 << 1 << 1 << 1 << 0;
        QTest::newRow("mode 1, sub-mode 1") << 1 << 1 << 0 << 0 << 1;
        QTest::newRow("mode 2, sub-mode 1") << 2 << 1 << 0 << 0 << 1;
        QTest::newRow("mode 2, sub-mode 0") << 2 << 0 << 1 << 1 << 0;
        QTest::newRow("mode 3, sub-mode 1") << 3 << 1 << 0 << 1 << 1;
    }

    void startTakesItsStartupCopies()
    {
        QFETCH(int, ioMode);
        QFETCH(int, subMode);
        QFETCH(int, productDetection);
        QFETCH(int, side);
        QFETCH(int, position);
        IoTestFixture io;
        io.writeSettings("[modbus]\nport=0\nlistenAddress=127.0.0.1\n");
        FakeOsActions os;
        FakePlantScreens screens;
        SysParam record = io.record();
        record.slot[Slot::IoMode] = ioMode;
        record.slot[Slot::IoSubMode] = subMode;
        record.slot[Slot::ProductDetection] = productDetection;
        record.slot[Slot::NgPicturesKept] = 7;
        record.slot[Slot::OkPicturesKept] = 3;
        record.slot[Slot::StatisticsScreenOn] = 1;
        // No vendor driver looks for real devices (GigE discovery would broadcast): the simulated cameras.
        CameraDriverList().clear();
        Plant plant(screens, screens, screens.editor);
        plant.Start(record, [] { return 0; });
        QCOMPARE(plant.State().side, side);
        QCOMPARE(plant.State().currentPosition, position);
        QCOMPARE(plant.State().ngPicturesKept, 7);
        QCOMPARE(plant.State().okPicturesKept, 3);
        QVERIFY(plant.State().statisticsOn);
        QVERIFY(plant.controlPort);
        QVERIFY(plant.modbusServer);
        QVERIFY(plant.registerMap());
        QVERIFY(plant.operatorLog());
        QVERIFY(QFileInfo(plant.recordFolder).isDir());
        QVERIFY(QFileInfo(plant.statsFolder).isDir());
    }

    // The plant detects on its own: a simulated camera shows the cavity with a part left in it or the clean
    // mould, the manual capture evaluates the cavity on the plant's station of the camera, and the verdict
    // and the camera's result come out NG or OK.
    void stationDetectsWithoutScreens_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("ok");
        QTest::newRow("part left in the cavity") << 0 << false;
        QTest::newRow("clean mould") << 1 << true;
    }

    void stationDetectsWithoutScreens()
    {
        QFETCH(int, picture);
        QFETCH(bool, ok);
        constexpr int Cavity = 1;
        IoTestFixture io;
        FakeOsActions os;
        SysParam &r = io.record();
        SetDefectCheck(r, false);
        r.slot[Slot::TriggerDelay0 + Cavity] = 0;

        // The clean mould is the cavity's template; the camera's stored pictures are the mould with a part
        // left in it, then the clean mould.
        const cv::Mat mould = MouldPicture(cv::Size(SimulateCamera::Width, SimulateCamera::Height));
        QVERIFY(SaveSimulatedMould(mould, WithPartLeft(mould)));
        const QString connection = QString::fromLatin1(ParameterManager::ParamConnection);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(io.dir().filePath(QString::fromLatin1(ParameterManager::ParamFile)));
            QVERIFY(db.open());
            QVERIFY(SysParam::CreateParamTable(QSqlQuery(db), r));
        }
        QVERIFY(SaveDefectRoi(0, Cavity, MouldDefectRoi));
        TemperatureChartData::instance()->Init();

        CameraInfo info;
        info.index = 0;
        info.interfaceId = SimulateCamera::InterfaceId;
        SimulateCamera camera(info);
        QVERIFY(camera.OpenCamera());
        // The manual capture steps the simulated camera to its next stored picture.
        for (int k = 0; k < picture; ++k)
            camera.LoadSimulatedFrame();
        CameraCount = 1;
        const bool simulation = CameraSimulation;
        CameraSimulation = true;
        {
            FakePlantScreens screens;
            Plant plant(screens, screens, screens.editor);
            plant.OpenIoPort();
            plant.OpenStations({&camera});
            CameraStation *station = plant.Station(0);
            QVERIFY(station);
            QVERIFY(!plant.Station(1));
            QCOMPARE(plant.Camera(0)->Data().cameraIndex, 0);
            plant.StartDetect();
            plant.cycle()->SlotManualTrig(Cavity);
            plant.Run();

            QCOMPARE(plant.State().lastVerdictNg, !ok);
            QCOMPARE(station->overallOk, ok);
            QCOMPARE(station->roiOk[RoiSlot(Cavity, 0)], ok);
            const ResultRecord result = TemperatureChartData::instance()->CurrentResult();
            QCOMPARE(result.camera, 0);
            QCOMPARE(result.detect, Cavity);
            QCOMPARE(result.result, ok ? 1 : 0);
            QCOMPARE(result.roiResults, QList<int>{ok ? 1 : 0});
            // The cycle shows the verdict on the screens itself: the camera's report table has the defect
            // ROI's row, and an NG stops the machine into the NG view.
            QCOMPARE(screens.reports.value(0).size(), 1);
            QCOMPARE(screens.reports.value(0).at(0).ok, ok);
            QCOMPARE(screens.events.contains(QStringLiteral("enter NG view")), !ok);
        }
        CameraSimulation = simulation;
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }

    // Re-sampling is the plant's own: every station's verdict back to OK, the detection state training
    // (started first when it was stopped), the templates dropped by the screens before each enabled
    // position of each station is set to train afresh with its ignore mask cleared and written.
    void reSamplingRetrainsTheStations_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("from the stopped state") << true;
        QTest::newRow("while detecting") << false;
    }
    void reSamplingRetrainsTheStations()
    {
        QFETCH(bool, stopped);
        IoTestFixture io;
        FakeOsActions os;
        SysParam &r = io.record();
        for (int p = 0; p < 4; ++p)
            r.slot[Slot::PositionEnabled0 + p] = p == 1 ? 1 : 0;
        CameraInfo info;
        info.index = 0;
        info.interfaceId = SimulateCamera::InterfaceId;
        SimulateCamera camera(info);
        QVERIFY(camera.OpenCamera());
        CameraCount = 1;
        DetectCount = 4;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        plant.OpenStations({&camera});
        CameraStation *station = plant.Station(0);
        QVERIFY(station);
        QVERIFY(station->positions >= 2);
        if (stopped)
            plant.StopDetect();
        else
            plant.StartDetect();
        station->overallOk = false;
        for (bool &ok : station->roiOk)
            ok = false;
        for (int p = 0; p < station->positions; ++p) {
            station->trainingPending[p] = false;
            station->ignoreMask[p].setTo(255);
        }
        QFile::remove(TemplateFiles::IgnoreMaskPath(0, 1));

        bool trainingBeforeDrop = true;
        bool stoppedAtDrop = true;
        int drops = 0;
        plant.StartReSampling([&] {
            ++drops;
            trainingBeforeDrop = station->trainingPending[1];
            stoppedAtDrop = plant.State().detectionState == CycleState::DetectStopped;
        });

        QCOMPARE(drops, 1);
        QVERIFY(!trainingBeforeDrop);
        QCOMPARE(stoppedAtDrop, false);
        QCOMPARE(plant.State().detectionState, CycleState::DetectTraining);
        QVERIFY(station->overallOk);
        for (bool ok : station->roiOk)
            QVERIFY(ok);
        for (int p = 0; p < 4; ++p) {
            QCOMPARE(station->trainingPending[p], p == 1);
            QCOMPARE(cv::countNonZero(station->ignoreMask[p]), 0);
        }
        QVERIFY(QFile::exists(TemplateFiles::IgnoreMaskPath(0, 1)));
        QVERIFY(screens.modalWarnings.isEmpty());
    }

    // A station the plant builds reads and tells the plant itself, with no window and no camera-view
    // context set: the engine's operator-log lines reach the plant's log and its temperatures the plant's
    // list, the position evaluated is the plant's, and the frame grabbed is shown as the editor's screens
    // tell the plant.
    void stationReachesThePlantWithoutAWindow()
    {
        IoTestFixture io;
        FakeOsActions os;
        CameraInfo info;
        info.index = 0;
        info.interfaceId = SimulateCamera::InterfaceId;
        SimulateCamera camera(info);
        QVERIFY(camera.OpenCamera());
        CameraCount = 1;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenOperatorLog([] { return 0; });
        plant.OpenStations({&camera});
        CameraStation *station = plant.Station(0);
        QVERIFY(station);

        DetectionOutcome outcome;
        outcome.camera = 0;
        outcome.position = 2;
        outcome.errorCodes = {-2};
        outcome.temperatures = {77};
        station->engine->Commit(outcome);
        const QString line = QStringLiteral("REG RUN ERROR = 0, 2, -2");
        const QString query = QStringLiteral("SELECT remarks FROM RECORD ORDER BY rowid");
        QStringList remarks;
        for (const QVariantList &row : SqliteProbe::Rows(QString::fromLatin1(OperatorLog::FileName), query))
            remarks << row.value(0).toString();
        QVERIFY2(remarks.contains(line), qPrintable(remarks.join(QLatin1Char('|'))));
        QCOMPARE(plant.State().MeasuredTemperatures(), QVector<int>{77});

        plant.MutableState().currentPosition = 3;
        QCOMPARE(station->PlantContext()->CurrentPosition(), 3);
        QVERIFY(station->PlantContext()->LiveFrameShown());
        screens.editor.liveSource = false;
        QVERIFY(!station->PlantContext()->LiveFrameShown());
    }

    // The day check runs on its timer: after midnight the day's file goes to "./RECORD" under its date, and
    // the lines that follow go into the new day's file.
    void dayCheckTimerStartsTheNewDaysLog()
    {
        TestWorkDir dir;
        FakeOsActions os;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenOperatorLog([] { return 0; });
        QDateTime now(QDate(2024, 5, 2), QTime(23, 59, 10));
        plant.operatorLog()->SetClock([&now] { return now; });
        plant.operatorLog()->StartDayCheck();
        plant.InsertRecord(QStringLiteral("before midnight"));
        const QString query = QStringLiteral("SELECT remarks FROM RECORD ORDER BY rowid");
        const auto remarks = [&query](const QString &file) {
            QStringList texts;
            for (const QVariantList &row : SqliteProbe::Rows(file, query))
                texts << row.value(0).toString();
            return texts;
        };

        Fire(plant.dayCheckTimer());
        QVERIFY(!QFile::exists(QStringLiteral("RECORD/2024-05-02.db")));

        now = QDateTime(QDate(2024, 5, 3), QTime(0, 0, 40));
        Fire(plant.dayCheckTimer());
        plant.InsertRecord(QStringLiteral("after midnight"));
        const QString automatic = QStringLiteral("自动条目,生成新的数据库");
        QCOMPARE(remarks(QStringLiteral("RECORD/2024-05-02.db")),
                 (QStringList{automatic, QStringLiteral("before midnight")}));
        QCOMPARE(remarks(QString::fromLatin1(OperatorLog::FileName)),
                 (QStringList{automatic, QStringLiteral("after midnight")}));
        QCOMPARE(plant.operatorLog()->StoredDate(), QStringLiteral("2024-05-03"));
    }

private:
    int cameraCount_ = 0;
    int detectCount_ = 0;
};

QTEST_GUILESS_MAIN(TestPlant)
#include "tst_plant.moc"

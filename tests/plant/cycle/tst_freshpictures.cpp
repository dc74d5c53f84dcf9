// A position's checks judge only a picture that came after its trigger: a streaming camera without one is NG
// ("no new picture") after a bounded wait on the cycle's timers, with one held-back WARNING telling the
// cause of this check, and nothing of the check before; a frame that comes during the wait is judged; the
// simulated camera and a disabled camera need none.
#include <QtTest>

#include "plant/cycle/cyclehost.h"
#include "plant/cycle/machinecycle.h"
#include "core/params/sysparam.h"
#include "cyclefixture.h"
#include "messagecapture.h"

namespace {
constexpr int Cavity = 1;
const QString NoNewPicture = QStringLiteral("1 no new picture");

// The cavity check alone, on input 0, with `delayTenths` of delay.
void CavityOnly(CycleFixture &f, int delayTenths)
{
    f.Set(Slot::ProductDetection, 0);
    f.param().slot[Slot::TriggerDelay0 + Cavity] = delayTenths;
}

// Advances in 100 ms steps until the verdict of a cavity check is written; the time taken, or -1.
qint64 TimeUntilVerdict(CycleFixture &f, qint64 limitMs = 5000)
{
    const int before = f.host.verdictWrites;
    for (qint64 t = 0; t <= limitMs; t += 100) {
        if (f.host.verdictWrites > before)
            return t;
        f.Advance(100);
    }
    return -1;
}
}  // namespace

class TestFreshPictures : public QObject
{
    Q_OBJECT
private slots:
    void noPictureAfterTheTrigger_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("delayTenths");
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<qint64>("waitMs");  // after the delay
        QTest::addColumn<bool>("refusedAfter");  // its library refused frames after the trigger, or before only
        QTest::newRow("input edge, no delay, 25 frames a second: 3 periods, at least 300 ms")
            << false << 0 << 25 << qint64(300) << true;
        QTest::newRow("input edge, no delay, 5 frames a second: 3 periods") << false << 0 << 5 << qint64(600) << true;
        QTest::newRow("input edge, no frame rate known: the longest wait") << false << 0 << 0 << qint64(1000) << true;
        QTest::newRow("input edge, 1 s delay: the wait follows the delay") << false << 10 << 25 << qint64(300) << true;
        QTest::newRow("manual capture, no frame after the press") << true << 0 << 25 << qint64(300) << true;
        QTest::newRow("manual capture, slow camera") << true << 0 << 2 << qint64(1000) << true;
        QTest::newRow("input edge, frames refused before the trigger only: none came")
            << false << 0 << 25 << qint64(300) << false;
        QTest::newRow("manual capture, frames refused before the press only: none came")
            << true << 0 << 25 << qint64(300) << false;
    }

    // The camera kept delivering up to the trigger and none after: NG for want of a picture, the camera
    // not evaluated, the result row described, the machine held, one WARNING naming the camera and what
    // its library said of the frames after the trigger (none came: no word of earlier refusals); the
    // cycle keeps stepping meanwhile.
    void noPictureAfterTheTrigger()
    {
        QFETCH(bool, manual);
        QFETCH(int, delayTenths);
        QFETCH(int, frameRate);
        QFETCH(qint64, waitMs);
        QFETCH(bool, refusedAfter);
        CycleFixture f;
        CavityOnly(f, delayTenths);
        ScriptedCamera &camera = f.camera(0);
        camera.frameRate = frameRate;
        camera.refusedNote = QStringLiteral("Mono16 frames of 1920x1080, 4147200 bytes, which has a pixel format "
                                            "that is not stored as grey");
        camera.refusedFrames = 7;  // refused before the trigger, between stored ones
        camera.refusing = refusedAfter;
        f.Step();
        MessageCapture log;
        if (manual) {
            // A frame waiting in the camera at the press came before it: it is not the capture's.
            camera.newFrame = false;
            camera.waitingFrames = 1;
            f.cycle.SlotManualTrig(Cavity);
            f.Advance(100);  // the step that takes the capture
        } else {
            camera.newFrame = false;
            f.Pulse(0);
        }
        QCOMPARE(TimeUntilVerdict(f), delayTenths * 100 + waitMs);
        QVERIFY(camera.evaluations.isEmpty());
        QCOMPARE(camera.noNewPictures, QStringList{NoNewPicture});
        QVERIFY(!camera.Data().overallOk);
        QVERIFY(camera.Data().noNewPicture);
        QCOMPARE(f.host.verdicts.size(), 1);
        QVERIFY(!f.host.verdicts.first().overallOk);
        QVERIFY(f.Output(0));  // the mould close stays blocked
        // The screen and the cycle were not held: the run timer went on every 100 ms.
        QCOMPARE(f.host.DueIn(CycleTimer::Run) <= 100, true);
        QVERIFY(!f.host.TimerActive(CycleTimer::Delay0 + Cavity));
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QStringLiteral("camera 1 (SCRIPTED)")) &&
                     warnings.first().contains(QStringLiteral("no new picture")),
                 qPrintable(warnings.first()));
        if (refusedAfter)
            QVERIFY2(warnings.first().endsWith(QStringLiteral("its library refused its frames: ") + camera.refusedNote),
                     qPrintable(warnings.first()));
        else
            QVERIFY2(warnings.first().endsWith(QStringLiteral("its library delivered no frame")), qPrintable(warnings.first()));
        // The camera is not declared lost for it.
        QVERIFY(!f.host.warningShown);
    }

    // A frame that comes during the wait is the one judged, as soon as it is there.
    void pictureDuringTheWaitIsJudged()
    {
        CycleFixture f;
        CavityOnly(f, 0);
        ScriptedCamera &camera = f.camera(0);
        f.Step();
        camera.newFrame = false;
        f.Pulse(0);
        f.Advance(100);
        QVERIFY(camera.evaluations.isEmpty());
        QVERIFY(f.host.TimerActive(CycleTimer::Delay0 + Cavity));
        camera.newFrame = true;
        QCOMPARE(TimeUntilVerdict(f), qint64(100));
        QCOMPARE(camera.evaluations, QList<int>{Cavity});
        QVERIFY(camera.noNewPictures.isEmpty());
        QVERIFY(camera.Data().overallOk);
        QVERIFY(!camera.Data().noNewPicture);
        QVERIFY(!f.Output(0));
    }

    // Frames that came before the trigger, however many, are not the picture of this mould; the delay
    // before the check lets them come after it.
    void picturesDuringTheDelayAreTaken()
    {
        CycleFixture f;
        CavityOnly(f, 5);
        ScriptedCamera &camera = f.camera(0);
        f.Pulse(0);
        f.Advance(300);
        camera.newFrame = false;  // the camera stops in the middle of the delay
        QCOMPARE(TimeUntilVerdict(f), qint64(200));
        QCOMPARE(camera.evaluations, QList<int>{Cavity});
        QVERIFY(camera.noNewPictures.isEmpty());
    }

    void camerasThatNeedNoNewPicture_data()
    {
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("the simulated camera judges the picture it loaded") << true << true;
        QTest::newRow("a disabled camera passes unlooked at") << false << false;
    }

    // Judged in the same step, whether or not a frame came.
    void camerasThatNeedNoNewPicture()
    {
        QFETCH(bool, simulated);
        QFETCH(bool, enabled);
        CycleFixture f;
        CavityOnly(f, 0);
        f.param().slot[Slot::CameraEnabled0] = enabled ? 1 : 0;
        ScriptedCamera &camera = f.camera(0);
        camera.simulated = simulated;
        camera.newFrame = false;
        f.Pulse(0);
        QCOMPARE(camera.evaluations, QList<int>{Cavity});
        QVERIFY(camera.noNewPictures.isEmpty());
        QVERIFY(camera.Data().overallOk);
    }

    // Of two cameras only the one without a picture is NG; the other is judged on its own.
    void onlyTheCameraWithoutPictureIsNg()
    {
        CycleFixture f(2);
        CavityOnly(f, 0);
        f.Step();
        f.camera(1).newFrame = false;
        f.Pulse(0);
        QVERIFY(TimeUntilVerdict(f) > 0);
        QCOMPARE(f.camera(0).evaluations, QList<int>{Cavity});
        QVERIFY(f.camera(0).Data().overallOk);
        QVERIFY(f.camera(1).evaluations.isEmpty());
        QCOMPARE(f.camera(1).noNewPictures, QStringList{NoNewPicture});
        QCOMPARE(f.host.verdicts.size(), 2);
        QVERIFY(f.host.verdicts[0].overallOk);
        QVERIFY(!f.host.verdicts[1].overallOk);
    }

    // A camera that stays without pictures: NG on every mould, one WARNING a minute with the count of
    // those held back; a camera that says nothing of refused frames delivered none at all.
    void warningHeldBack()
    {
        CycleFixture f;
        CavityOnly(f, 0);
        f.param().slot[Slot::OkNgPulses] = 1;  // an NG does not stop the machine: the next mould comes
        ScriptedCamera &camera = f.camera(0);
        camera.newFrame = false;
        MessageCapture log;
        for (int mould = 0; mould < 3; ++mould) {
            f.Pulse(0);
            QVERIFY(TimeUntilVerdict(f) > 0);
            f.Advance(20000);
        }
        QCOMPARE(camera.noNewPictures.size(), 3);
        QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QStringLiteral("delivered no frame")), qPrintable(warnings.first()));
        f.Pulse(0);
        QVERIFY(TimeUntilVerdict(f) > 0);
        warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings.last().contains(QStringLiteral("2 more")), qPrintable(warnings.last()));
    }

    // A camera whose frames were refused at one check and that then sends nothing at all: the next
    // check's line tells that no frame came, and it is written, not held back as a repeat of the first.
    void causesAreNoRepeatsOfEachOther()
    {
        CycleFixture f;
        CavityOnly(f, 0);
        f.param().slot[Slot::OkNgPulses] = 1;
        ScriptedCamera &camera = f.camera(0);
        camera.newFrame = false;
        camera.refusing = true;
        camera.refusedNote = QStringLiteral("Mono8 frames of 3840x540, 2073600 bytes, which has another size than "
                                            "the frame");
        MessageCapture log;
        f.Pulse(0);
        QVERIFY(TimeUntilVerdict(f) > 0);
        camera.refusing = false;
        f.Advance(5000);
        f.Pulse(0);
        QVERIFY(TimeUntilVerdict(f) > 0);
        QCOMPARE(camera.noNewPictures.size(), 2);
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings[0].endsWith(QStringLiteral("its library refused its frames: ") + camera.refusedNote),
                 qPrintable(warnings[0]));
        QVERIFY2(warnings[1].endsWith(QStringLiteral("its library delivered no frame")), qPrintable(warnings[1]));
    }

    // A check judged without a picture keeps nothing of the check before: the temperatures handed to the
    // supervisor's registers are not the earlier measurement, and its last frame (an old picture, often
    // of a good part) does not join the editor's recent NG pictures.
    void aCheckWithoutPictureKeepsNothingOfTheOneBefore()
    {
        CycleFixture f;
        CavityOnly(f, 0);
        f.param().slot[Slot::OkNgPulses] = 1;
        ScriptedCamera &camera = f.camera(0);
        ScriptedCamera::Verdict hot = ScriptedCamera::Ng();
        hot.temperatures = {250};
        camera.SetVerdict(Cavity, hot);
        f.Pulse(0);  // judged in the same step: a frame is there
        QCOMPARE(camera.evaluations, QList<int>{Cavity});
        QCOMPARE(f.host.temperatures, QVector<int>{250});
        QCOMPARE(camera.Data().recentFrameCount[Cavity], 1);
        f.Advance(5000);
        camera.newFrame = false;
        f.Pulse(0);
        QVERIFY(TimeUntilVerdict(f) > 0);
        QCOMPARE(camera.noNewPictures, QStringList{NoNewPicture});
        QVERIFY(!f.host.temperatures.contains(250));
        QCOMPARE(camera.Data().recentFrameCount[Cavity], 1);
    }

    // The safety door's check that waited for its pictures is still the safety door's.
    void safetyDoorWaitKeepsItsMark()
    {
        CycleFixture f;
        CavityOnly(f, 0);
        f.param().slot[Slot::SafetyDoorTriggers] = 1;
        f.param().slot[Slot::TriggerInput0 + Cavity] = 5;  // only the door starts the cavity check
        ScriptedCamera &camera = f.camera(0);
        f.Pulse(0);
        camera.newFrame = false;
        f.SetInputs(0x2);
        QVERIFY(camera.evaluations.isEmpty());
        f.Advance(100);
        camera.newFrame = true;
        QVERIFY(TimeUntilVerdict(f) >= 0);
        QCOMPARE(camera.evaluations, QList<int>{Cavity});
        QCOMPARE(camera.safetyDoorRuns, QList<bool>{true});
        QVERIFY(!f.state.safetyDoorRun);
    }

    // A stop while the check waits ends the wait: the next trigger waits its own time.
    void stopEndsTheWait()
    {
        CycleFixture f;
        CavityOnly(f, 0);
        ScriptedCamera &camera = f.camera(0);
        f.Step();
        camera.newFrame = false;
        f.Pulse(0);
        f.Advance(200);
        f.cycle.SetStopDetect();
        f.Advance(5000);
        QVERIFY(camera.noNewPictures.isEmpty());
        f.cycle.StartDetect();
        f.Step();
        f.Pulse(0);
        QCOMPARE(TimeUntilVerdict(f), qint64(300));
    }

    void waitBounds_data()
    {
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("not known") << 0 << 1000;
        QTest::newRow("one a second") << 1 << 1000;
        QTest::newRow("four a second") << 4 << 750;
        QTest::newRow("ten a second") << 10 << 300;
        QTest::newRow("sixty a second") << 60 << 300;
    }
    void waitBounds()
    {
        QFETCH(int, frameRate);
        QFETCH(int, waitMs);
        QCOMPARE(MachineCycle::FreshWaitMs(frameRate), waitMs);
    }
};

QTEST_GUILESS_MAIN(TestFreshPictures)
#include "tst_freshpictures.moc"

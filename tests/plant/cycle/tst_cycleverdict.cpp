// Verdict of the machine cycle: output words over pulse and normal mode and the output switches,
// re-detection before the NG stop, the NG view and its exit, counting once per mould into "count.txt",
// the operator-log line, the NG and OK pictures with their hand-over and the hourly statistics.
#include <QtTest>

#include "plant/cycle/cyclehost.h"
#include "core/params/sysparam.h"
#include "cycleeditorhost.h"
#include "cyclefixture.h"
#include "plant/mouldrecheck.h"
#include "results/pendingpictures.h"

using Settings = QList<QPair<int, int>>;
// QTest stores column values in a QVariant, so the list type has to be declared before addColumn
// and QFETCH can carry it. Each pair is a slot index and the value written into it.
Q_DECLARE_METATYPE(Settings)

namespace {
constexpr int StopByOperator = 1;  // the operator's stop: outputs idle, then detection stopped
constexpr int StopAndStart = 2;    // detection stopped and started again by the cycle
constexpr int OperatorStopAndStart = 3;  // the operator's stop, then the operator's start
}  // namespace

// The tests script the cameras' verdicts and the settings first, because an input pulse can run
// the evaluation at once. They then drive inputs and time through the fixture and compare outputs,
// cycle state and what the host recorded.
class TestCycleVerdict : public QObject
{
    Q_OBJECT

private:
    // Logical output word of outputs 0..9.
    static int Word(const CycleFixture &f)
    {
        // Bit i stands for output i, so outputs 0 and 2 together give 1 + 4 = 5. One comparison
        // thus also proves that none of the other outputs up to 9 is on.
        int word = 0;
        for (int i = 0; i < 10; ++i)
            word |= f.Output(i) ? 1 << i : 0;
        return word;
    }
    // IO mode 0, semi-automatic: a mould opens on input 0 (product position), the cavity position runs on
    // input 2; both delays 0.
    static void SemiAutomatic(CycleFixture &f)
    {
        f.Set(Slot::SemiAuto, 1);
    }
    // One whole mould: the first pulse evaluates position 0, the second position 1. With one
    // camera that makes two evaluations, which the tests rely on when they count them.
    static void Mould(CycleFixture &f)
    {
        f.Pulse(0);
        f.Pulse(2);
    }
    // As Mould, but input 2 stays active: the cavity is evaluated and no further step has run.
    static void MouldHeld(CycleFixture &f)
    {
        f.Pulse(0);
        // Bit n of the mask is input n, so 0x4 is input 2 alone. Holding it lets a test run the
        // pending re-detections one Step at a time.
        f.SetInputs(0x4);
    }

private slots:
    void outputWords_data();
    void outputWords();
    void outputFourAfterInputThree();
    void reDetectsBeforeStop();
    void reDetectOkReleases();
    void ngStopAndExitAtCavity();
    void ngStopAtProductResumesCavity();
    void doorTakesTheCavityNextMouldKeepsItsDelay();
    void ngStopLogNamesCameras();
    void countsOncePerMould();
    void ngFoundAfterCountingCounts();
    void countFileAfterClearAndOneCycle();
    void countFileDamage_data();
    void countFileDamage();
    void manualCaptureNotCounted();
    void picturesAndStatistics();
    void noPicturesNoStatistics();
    void productNgPictureHandedOverAtOk();
    void reCheckedPictureHandedOverBoth();
    void productNgFlagsFromPositionEvaluated();
    void clearedNgReportFollowsVerdict_data();
    void clearedNgReportFollowsVerdict();
    void temperaturesBesideEveryVerdict_data();
    void temperaturesBesideEveryVerdict();
};

// Each row gives the settings, the scripted verdict and the output word at two moments. The second
// moment shows whether an output is a pulse, stays on, or comes on only when a pulse ends.
void TestCycleVerdict::outputWords_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<int>("position");  // verdict under test: 0 product, 1 cavity
    QTest::addColumn<int>("verdict");   // 1 OK, 0 NG, 2 temperature NG only (overall OK)
    QTest::addColumn<int>("word");      // outputs right after the verdict
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("later");     // outputs after waitMs
    QTest::addColumn<int>("stopAtMs");  // detection stopped this long after the verdict, -1 never
    QTest::addColumn<int>("stop");      // how: StopByOperator, OperatorStopAndStart, or StopAndStart (as after the NG view)

    // Output n has the value 1 << n. In the rows, output 0 blocks the close, output 2 is the alarm
    // and output 5 belongs to the NG ROI; output 1 blocks the ejector in normal mode and carries
    // the OK pulse in pulse mode.
    const int o0 = 1, o1 = 2, o2 = 4, o5 = 32;
    // Pulse lengths are set in tenths of a second: with ClampPulse 5 both outputs must be off
    // again when the word is read at 500 ms.
    QTest::newRow("pulse, NG: close and alarm, then all off")
        << Settings{{Slot::OkNgPulses, 1}, {Slot::ClampPulse, 5}} << 1 << 0 << (o0 | o2) << 500 << 0 << -1 << 0;
    QTest::newRow("pulse, OK: the OK pulse, then off")
        << Settings{{Slot::OkNgPulses, 1}, {Slot::ClampPulse, 5}} << 1 << 1 << o1 << 500 << 0 << -1 << 0;
    QTest::newRow("pulse, NG without clamp pulse stays")
        << Settings{{Slot::OkNgPulses, 1}} << 1 << 0 << (o0 | o2) << 1000 << (o0 | o2) << -1 << 0;
    QTest::newRow("normal, cavity NG: close blocked, alarm") << Settings{} << 1 << 0 << (o0 | o2) << 1000
                                                             << (o0 | o2) << -1 << 0;
    // The product position runs first with the camera's default OK, which leaves output 0 on. The
    // 0 here therefore shows that the cavity OK took it away.
    QTest::newRow("normal, cavity OK releases the close") << Settings{} << 1 << 1 << 0 << 1000 << 0 << -1 << 0;
    // Output 0 stays on after a product OK, since only the cavity verdict that follows may free
    // the close.
    QTest::newRow("normal, product OK releases the ejector") << Settings{} << 0 << 1 << o0 << 1000 << o0 << -1 << 0;
    QTest::newRow("normal, product NG blocks ejector and close, alarm")
        << Settings{} << 0 << 0 << (o0 | o1 | o2) << 1000 << (o0 | o1 | o2) << -1 << 0;
    QTest::newRow("product NG, ejector pulse: ROI output and ejector pulse")
        << Settings{{Slot::ProductNgEjectorPulse, 1}, {Slot::EjectorPulse, 3}} << 0 << 0 << (o1 | o5) << 300 << 0
        << -1 << 0;
    QTest::newRow("product NG pulse without ejector: ROI output only")
        << Settings{{Slot::ProductNgEjectorPulse, 1}, {Slot::EjectorPulse, 3}, {Slot::ProductNoEjector, 1}} << 0 << 0
        << o5 << 300 << 0 << -1 << 0;
    QTest::newRow("product OK cuts the ejector after the pulse")
        << Settings{{Slot::ProductOkCutsEjector, 1}, {Slot::EjectorPulse, 3}} << 0 << 1 << o0 << 300 << (o0 | o1)
        << -1 << 0;
    // The cut comes late on purpose: the close is free for the 4 tenths of the pulse, and output 0
    // blocks it only once they have passed.
    QTest::newRow("cavity OK cuts the close after the pulse")
        << Settings{{Slot::CavityOkCutsClose, 1}, {Slot::ClampPulse, 4}} << 1 << 1 << 0 << 400 << o0 << -1 << 0;
    // The operator's stop at 200 ms drops the cut that was due at 400 ms, and the start after it
    // does not bring it back, so the word is still 0.
    QTest::newRow("cavity OK cuts the close, operator stop and start inside the pulse: not re-blocked")
        << Settings{{Slot::CavityOkCutsClose, 1}, {Slot::ClampPulse, 4}} << 1 << 1 << 0 << 400 << 0 << 200
        << OperatorStopAndStart;
    // Same moment as the row above, but the stop goes through the host as the cycle itself does
    // it. That must leave the running pulse alone, so output 0 still comes on at 400 ms.
    QTest::newRow("cavity OK cuts the close, the cycle stops and starts inside the pulse: the pulse still ends")
        << Settings{{Slot::CavityOkCutsClose, 1}, {Slot::ClampPulse, 4}} << 1 << 1 << 0 << 400 << o0 << 200
        << StopAndStart;
    // Output 1 is the OK pulse here. The stop at 100 ms blocks the close, and at 300 ms only
    // output 0 may be on: the ejector cut that was due then must not add output 1.
    QTest::newRow("pulse, product OK cutting the ejector, operator stop forbidding the close: stays blocked")
        << Settings{{Slot::OkNgPulses, 1}, {Slot::ProductOkCutsEjector, 1}, {Slot::EjectorPulse, 3},
                    {Slot::StopForbidsClose, 1}}
        << 0 << 1 << o1 << 300 << o0 << 100 << StopByOperator;
    // The clamp pulse would end at 400 ms and free the close. The stop at 200 ms forbids it, so
    // the alarm goes off but output 0 remains.
    QTest::newRow("pulse, NG, operator stop inside the pulse forbidding the close: the close stays blocked")
        << Settings{{Slot::OkNgPulses, 1}, {Slot::ClampPulse, 4}, {Slot::StopForbidsClose, 1}} << 1 << 0
        << (o0 | o2) << 400 << o0 << 200 << StopByOperator;
    QTest::newRow("close cuts the ejector at cavity OK") << Settings{{Slot::CloseCutsEjector, 1}} << 1 << 1 << o1
                                                         << 1000 << o1 << -1 << 0;
    // With position 0 switched off there is no product check for the ejector to be held for, so
    // the word is 0 where the row above has output 1.
    QTest::newRow("close cuts the ejector, product position off: a cavity OK leaves it free")
        << Settings{{Slot::CloseCutsEjector, 1}, {Slot::PositionEnabled0, 0}} << 1 << 1 << 0 << 1000 << 0 << -1 << 0;
    QTest::newRow("temperature alarm without stop")
        << Settings{{Slot::TempAlarmNoStop, 1}, {Slot::AlarmDuration, 5}} << 1 << 2 << o2 << 500 << 0 << -1 << 0;
}

void TestCycleVerdict::outputWords()
{
    QFETCH(Settings, settings);
    QFETCH(int, position);
    QFETCH(int, verdict);
    QFETCH(int, word);
    QFETCH(int, waitMs);
    QFETCH(int, later);
    QFETCH(int, stopAtMs);
    QFETCH(int, stop);
    CycleFixture f;
    SemiAutomatic(f);
    for (const auto &s : settings)
        f.param().slot[s.first] = s.second;
    ScriptedCamera &cam = f.camera(0);
    // Position 0 gets two ROIs, and the NG verdict below names the one with index 1. Its output
    // choice 4 switches output 5, one above the choice.
    cam.AddRois(0, 2);
    cam.Data().liveRecord.outputChoice[1] = 4;  // N6: output bit 5
    ScriptedCamera::Verdict v = verdict == 1 ? ScriptedCamera::Ok() : ScriptedCamera::Ng({1});
    if (verdict == 2) {
        // Only the temperature fails while the overall result stays 1, which separates the
        // temperature alarm from an NG that would stop the machine.
        v = ScriptedCamera::Ok();
        v.temperatureOk = false;
        v.overall = 1;
    }
    cam.SetVerdict(position, v);
    // The mould opens on input 0 in every row, so a cavity row runs the product position first.
    // The check of the last evaluated position below makes sure that the word belongs to the
    // verdict under test.
    f.Pulse(0);
    if (position == 1)
        f.Pulse(2);
    QCOMPARE(cam.evaluations.last(), position);
    QCOMPARE(Word(f), word);
    if (stopAtMs >= 0) {
        // The waiting time is split around the stop, so that the second word is still read waitMs
        // after the verdict: 200 ms, the stop, then 400 - 200 = 200 ms.
        f.Advance(stopAtMs);
        if (stop == StopByOperator) {
            f.cycle.StopDetect();
        } else if (stop == OperatorStopAndStart) {
            f.cycle.StopDetect();
            f.cycle.StartDetect();
        } else {
            f.host.SetStopDetect();
            f.host.StartDetect();
        }
        f.Advance(waitMs - stopAtMs);
    } else {
        f.Advance(waitMs);
    }
    QCOMPARE(Word(f), later);
}

// The delay of 4 tenths runs from input 3, so output 4 is off right after the pulse and on at 400
// ms. It then stays until a cavity verdict is OK, which input 2 brings.
void TestCycleVerdict::outputFourAfterInputThree()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.param().slot[Slot::SpareOutput3Delay1] = 4;
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    f.param().slot[Slot::ReDetectCount] = 1;  // no stop yet
    f.Pulse(0);
    f.Pulse(3);
    QVERIFY(!f.Output(4));
    f.Advance(400);
    QVERIFY(f.Output(4));
    // An OK verdict switches it off.
    f.camera(0).SetVerdict(1, ScriptedCamera::Ok());
    f.Pulse(2);
    QVERIFY(f.Output(4) == false);
}

// A count of 2 allows two more evaluations after the first NG, three in all. Until the last one
// has failed the alarm stays off and the NG view closed, and the mould is counted once, with the
// final verdict.
void TestCycleVerdict::reDetectsBeforeStop()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.param().slot[Slot::ReDetectCount] = 2;
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    MouldHeld(f);
    QCOMPARE(f.camera(0).evaluations.count(1), 1);
    QVERIFY(f.state.reDetectPending);
    QVERIFY(!f.Output(2));
    f.Step();
    QCOMPARE(f.camera(0).evaluations.count(1), 2);
    QCOMPARE(f.state.viewMode == CycleState::ViewNg, false);
    QVERIFY(!f.Output(2));
    f.Step();
    QCOMPARE(f.camera(0).evaluations.count(1), 3);
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    QCOMPARE(f.state.detectionState, int(CycleState::DetectStopped));
    QVERIFY(f.Output(0));
    QVERIFY(f.Output(2));
    // Detection is stopped now, so one more step must not evaluate although input 2 is still
    // active.
    f.Step();
    QCOMPARE(f.camera(0).evaluations.count(1), 3);
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    QCOMPARE(f.state.counters.mouldsNg, 1u);
}

void TestCycleVerdict::reDetectOkReleases()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.param().slot[Slot::ReDetectCount] = 2;
    // Queued verdicts are used up first and the camera then falls back to its set verdict, here
    // the default OK. The first detection is therefore NG and the re-detection passes.
    f.camera(0).Queue(1, {ScriptedCamera::Ng()});
    MouldHeld(f);
    // The close is already blocked while the re-detection is pending, but nothing is counted yet.
    // An NG that a re-detection overrules must leave no trace in the NG counters.
    QVERIFY(f.Output(0));
    QCOMPARE(f.state.counters.mouldsTotal, 0u);
    f.Step();
    QCOMPARE(f.camera(0).evaluations.count(1), 2);
    QVERIFY(!f.Output(0));
    QVERIFY(!f.Output(2));
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    QCOMPARE(f.state.counters.mouldsNg, 0u);
    QCOMPARE(f.state.counters.cameraNg[0], 0u);
}

void TestCycleVerdict::ngStopAndExitAtCavity()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.host.backlightOff = true;
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    Mould(f);
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    // The stop position is stored as the position plus one, so the cavity gives 2 and a product
    // stop gives 1; 0 means that no stop stands.
    QCOMPARE(f.host.ngStopPosition, 2);
    // The order matters: the dark screen is woken first, and detection is stopped before the NG
    // view opens.
    QCOMPARE(f.host.events, (QStringList{"wake", "stop detect", "enter NG view"}));
    QCOMPARE(f.host.leds.mid(f.host.leds.size() - 2), (QList<QPair<int, int>>{{1, 0}, {0, 1}}));
    QCOMPARE(f.host.verdicts.size(), 1);
    QVERIFY(!f.host.verdicts[0].overallOk);
    QVERIFY(!f.state.reDetectPending);
    // Further moulds start nothing while the NG view stands.
    f.Pulse(0);
    QCOMPARE(f.camera(0).evaluations.size(), 2);
    QVERIFY(f.Output(0));
    // The safety door opens: the re-check finds the mould clear and the NG view ends.
    f.camera(0).SetVerdict(1, ScriptedCamera::Ok());
    // Input 1 is the safety door. In the NG view it evaluates the stopped position again, which is
    // the third evaluation; an OK closes the view, and detection starts as the last step.
    f.Pulse(1);
    QCOMPARE(f.camera(0).evaluations.size(), 3);
    QCOMPARE(f.host.ngStopPosition, 0);
    QVERIFY(f.host.events.contains("leave NG view"));
    QCOMPARE(f.host.events.last(), QStringLiteral("start detect"));
    QCOMPARE(f.state.detectionState, int(CycleState::DetectRunning));
    QVERIFY(f.state.viewMode != CycleState::ViewNg);
    QVERIFY(!f.Output(0));
    QVERIFY(!f.Output(2));
}

// Here input 0 starts both positions, the cavity with a delay of 10 tenths. The product NG stops
// the machine at once, so the cavity check has to wait until the re-check has cleared the product.
void TestCycleVerdict::ngStopAtProductResumesCavity()
{
    CycleFixture f;
    f.param().slot[Slot::TriggerDelay0 + 1] = 10;
    f.camera(0).SetVerdict(0, ScriptedCamera::Ng());
    f.SetInputs(0x1);
    QCOMPARE(f.camera(0).evaluations, QList<int>{0});
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    QCOMPARE(f.host.ngStopPosition, 1);
    // A cavity delay running on behind the NG view would evaluate a stopped machine.
    QVERIFY(!f.host.TimerActive(CycleTimer::Delay0 + 1));
    f.camera(0).SetVerdict(0, ScriptedCamera::Ok());
    // 0x3 keeps the mould open on input 0 and adds the door on input 1.
    f.SetInputs(0x3);
    QCOMPARE(f.camera(0).evaluations, (QList<int>{0, 0}));
    QVERIFY(f.state.viewMode != CycleState::ViewNg);
    QCOMPARE(f.state.detectionState, int(CycleState::DetectRunning));
    QVERIFY(!f.Output(1));
    QVERIFY(!f.Output(2));
    // The cavity position follows with its own delay.
    f.Step();
    QVERIFY(f.host.TimerActive(CycleTimer::Delay0 + 1));
    // The whole delay starts afresh after the NG view: 10 tenths are 1.0 s, and the evaluation
    // comes after those 1000 ms.
    QVERIFY(qAbs(f.state.remainingDelay[1] - 1.0f) < 1e-4);
    f.Advance(1000);
    QCOMPARE(f.camera(0).evaluations, (QList<int>{0, 0, 1}));
    // The product NG marked the camera: the mould counts NG.
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    QCOMPARE(f.state.counters.mouldsNg, 1u);
}

void TestCycleVerdict::doorTakesTheCavityNextMouldKeepsItsDelay()
{
    CycleFixture f;
    f.param().slot[Slot::SafetyDoorTriggers] = 1;
    f.param().slot[Slot::TriggerDelay0] = 15;
    f.param().slot[Slot::TriggerDelay0 + 1] = 20;
    // Only the first product check is NG; the one made when the door opens falls back to the
    // default OK.
    f.camera(0).Queue(0, {ScriptedCamera::Ng()});
    f.SetInputs(0x1);
    f.Advance(1500);
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    // The door opens: the product is clear now, and the door itself takes the cavity check.
    f.SetInputs(0x3);
    f.Step();
    QCOMPARE(f.camera(0).evaluations, (QList<int>{0, 0, 1}));
    f.SetInputs(0x0);
    f.Advance(3000);
    // The next mould waits the product delay and then the cavity delay again.
    f.SetInputs(0x1);
    // The two delays add up from the opening of the mould: 15 tenths are 1.5 s for the product,
    // and 20 more tenths give 3.5 s for the cavity. The cavity check taken by the door on the
    // mould before must not shorten this.
    QVERIFY(qAbs(f.state.remainingDelay[0] - 1.5f) < 1e-4);
    QVERIFY(qAbs(f.state.remainingDelay[1] - 3.5f) < 1e-4);
}

void TestCycleVerdict::ngStopLogNamesCameras()
{
    CycleFixture f(3);
    // The expected log line is in Chinese, so the language is set here and not left to whatever
    // value the global has.
    LanguageIndex = 0;
    SemiAutomatic(f);
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    f.camera(2).SetVerdict(1, ScriptedCamera::Ng());
    Mould(f);
    // The log numbers cameras from 1: indices 0 and 2 appear as 1 and 3, and the camera that
    // passed is left out.
    QCOMPARE(f.host.log.last(), QStringLiteral("1号相机、3号相机 报警"));
    QCOMPARE(f.camera(0).alarmBlinks, 1);
    QCOMPARE(f.camera(1).alarmBlinks, 0);
}

void TestCycleVerdict::countsOncePerMould()
{
    CycleFixture f(2);
    SemiAutomatic(f);
    f.camera(1).SetVerdict(1, ScriptedCamera::Ng());
    Mould(f);
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    // The NG stop reaches the file at once.
    QFile file(f.dir().filePath("count.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds a total and an NG count for each of eight cameras, then the same pair for the
    // moulds. Camera 1 has 1 0, camera 2 has 1 1, six unused cameras have 0 0, and the moulds have
    // 1 1.
    QCOMPARE(file.readAll(), QByteArray("1 0 1 1 ") + QByteArray("0 0 ").repeated(6) + "1 1 ");
    file.close();
    // The re-check of the NG view decides the same mould again: it is not counted twice.
    f.camera(1).SetVerdict(1, ScriptedCamera::Ok());
    f.Pulse(1);
    QCOMPARE(f.state.viewMode == CycleState::ViewNg, false);
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    QCOMPARE(f.state.counters.mouldsNg, 1u);
    QCOMPARE(f.state.counters.cameraTotal[1], 1u);
    // The next mould counts.
    Mould(f);
    QCOMPARE(f.state.counters.mouldsTotal, 2u);
    QCOMPARE(f.state.counters.mouldsNg, 1u);
    QCOMPARE(f.state.counters.cameraTotal[0], 2u);
    QCOMPARE(f.state.counters.cameraNg[1], 1u);
    // One write came from the NG stop and one from the second mould; the re-check in between wrote
    // nothing.
    QCOMPARE(f.host.countWrites, 2);
}

void TestCycleVerdict::ngFoundAfterCountingCounts()
{
    // IO mode 0, delays 0: input 0 runs both positions, input 1 is the safety door.
    CycleFixture f(2);
    f.param().slot[Slot::SafetyDoorTriggers] = 1;
    // The queued OK serves the cavity check on input 0, and the set NG is what the door then
    // finds.
    f.camera(0).Queue(1, {ScriptedCamera::Ok()});
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    f.Pulse(0);
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    QCOMPARE(f.state.counters.mouldsNg, 0u);
    // The door finds the counted mould NG: the machine stops and the NG is counted.
    f.Pulse(1);
    // The three runs are product, cavity and door; only the last is marked as a safety-door run.
    QCOMPARE(f.camera(0).safetyDoorRuns.mid(0, 3), (QList<bool>{false, false, true}));
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    // The door's verdict is counted as a further result, so the total goes from 1 to 2 and the NG
    // count to 1. The camera totals in the file follow the same way: 2 1 for the NG camera, 2 0
    // for the other.
    QCOMPARE(f.state.counters.mouldsTotal, 2u);
    QCOMPARE(f.state.counters.mouldsNg, 1u);
    QCOMPARE(f.state.counters.cameraNg[0], 1u);
    QCOMPARE(f.state.counters.cameraNg[1], 0u);
    QCOMPARE(f.host.countWrites, 2);
    QFile file(f.dir().filePath("count.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("2 1 2 0 ") + QByteArray("0 0 ").repeated(6) + "2 1 ");
}

void TestCycleVerdict::countFileAfterClearAndOneCycle()
{
    CycleFixture f(2);
    SemiAutomatic(f);
    f.state.counters.cameraTotal[0] = 12;
    f.state.counters.mouldsTotal = 12;
    // Clearing and writing come before the mould, so the counts start from 0 and both cameras end
    // at 1 0. A leftover of the 12 would show as 13.
    f.state.counters.Clear();
    f.cycle.verdict().CountWrite();
    Mould(f);
    QFile file(f.dir().filePath("count.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1 0 1 0 ") + QByteArray("0 0 ").repeated(6) + "1 0 ");
}

void TestCycleVerdict::countFileDamage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<quint32>("camera0");
    QTest::addColumn<quint32>("moulds");
    QTest::newRow("missing") << QByteArray() << 0u << 0u;
    // The total 200000000 is replaced by 0, but a total may not be below its NG count of 1, so
    // camera 1 ends at 1. The mould pair 5 1 is plausible and is kept.
    QTest::newRow("implausible total: read as 0, raised to its NG count")
        << (QByteArray("200000000 1 ") + QByteArray("0 0 ").repeated(7) + "5 1 ") << 1u << 5u;
    QTest::newRow("plain") << (QByteArray("7 1 ") + QByteArray("0 0 ").repeated(7) + "7 1 ") << 7u << 7u;
}

void TestCycleVerdict::countFileDamage()
{
    QFETCH(QByteArray, content);
    QFETCH(quint32, camera0);
    QFETCH(quint32, moulds);
    CycleFixture f;
    if (!content.isEmpty())
        QVERIFY(f.dir().writeFile("count.txt", content));
    // A value that no row expects: with the file missing, CountRead has to set the counter to 0
    // and not leave it as it was.
    f.state.counters.mouldsTotal = 99;
    f.cycle.verdict().CountRead();
    QCOMPARE(f.state.counters.cameraTotal[0], camera0);
    QCOMPARE(f.state.counters.mouldsTotal, moulds);
}

// A manual capture that finds an NG stops the machine and blocks the close like any other, but it
// is no mould: the counters stay at 0 and the count file is not even created.
void TestCycleVerdict::manualCaptureNotCounted()
{
    CycleFixture f;
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    f.cycle.SlotManualTrig(1);
    f.Step();
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    QCOMPARE(f.state.counters.mouldsTotal, 0u);
    QVERIFY(!QFile::exists(f.dir().filePath("count.txt")));
    QVERIFY(f.Output(0));
}

void TestCycleVerdict::picturesAndStatistics()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.state.ngPicturesKept = 5;
    f.state.okPicturesKept = 5;
    f.state.statisticsOn = true;
    Mould(f);
    // An OK picture is saved and handed over in the same step, so it is pending already and its
    // picture state is back to none.
    QCOMPARE(f.camera(0).pictures, (QStringList{"save OK 0", "save OK 1"}));
    QVERIFY(IsPicturePending(0, 0, PendingKindOk));
    QVERIFY(IsPicturePending(0, 1, PendingKindOk));
    QCOMPARE(f.state.pictureState[0][1], int(CycleState::PictureNone));
    // One result for each position evaluated, so a mould on one camera gives two.
    QCOMPARE(f.host.countResults.size(), 2);
    QCOMPARE(f.host.countResults[1].hour, 10);
    QVERIFY(f.host.countResults[1].ok);
    // A cavity NG keeps its picture until the alarm is cleared.
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    Mould(f);
    QCOMPARE(f.camera(0).pictures.last(), QStringLiteral("save NG 1"));
    QCOMPARE(f.state.pictureState[0][1], int(CycleState::PictureNgHeld));
    QVERIFY(!IsPicturePending(0, 1, PendingKindNg));
    QVERIFY(!f.host.countResults.last().ok);
}

// Switching the statistics on is not enough. With no pictures kept, an NG mould yields neither a
// picture nor a statistics result.
void TestCycleVerdict::noPicturesNoStatistics()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.state.statisticsOn = true;
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng());
    Mould(f);
    QVERIFY(f.host.countResults.isEmpty());
    QVERIFY(f.camera(0).pictures.isEmpty());
    QCOMPARE(f.state.pictureState[0][1], int(CycleState::PictureNone));
}

void TestCycleVerdict::productNgPictureHandedOverAtOk()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.state.ngPicturesKept = 5;
    // With this setting a product NG gives a pulse and does not stop the machine, so the mould
    // goes on to its cavity check while the NG picture waits.
    f.param().slot[Slot::ProductNgEjectorPulse] = 1;
    f.camera(0).SetVerdict(0, ScriptedCamera::Ng());
    f.Pulse(0);
    QCOMPARE(f.state.pictureState[0][0], int(CycleState::PictureNg));
    QVERIFY(!IsPicturePending(0, 0, PendingKindNg));
    QCOMPARE(f.state.viewMode == CycleState::ViewNg, false);
    QCOMPARE(f.host.leds.mid(f.host.leds.size() - 2), (QList<QPair<int, int>>{{1, 1}, {0, 0}}));
    f.Pulse(2);
    // The cavity OK on input 2 ends the mould and releases the product's NG picture, after which
    // its state returns to none.
    QVERIFY(IsPicturePending(0, 0, PendingKindNg));
    QCOMPARE(f.state.pictureState[0][0], int(CycleState::PictureNone));
}

void TestCycleVerdict::reCheckedPictureHandedOverBoth()
{
    CycleFixture f;
    SemiAutomatic(f);
    f.state.okPicturesKept = 5;
    f.Pulse(0);
    // Set by hand to stand for an alarm that was cleared at the cavity. The re-check at position 0
    // must not use it up; the one at position 1 does.
    f.state.pictureState[0][1] = CycleState::PictureClearedRecheck;
    f.cycle.ReCheck();  // the editor's re-check of the cleared alarm, here at the product position
    f.state.currentPosition = 1;
    f.cycle.ReCheck();
    // The NG picture is finished before the OK picture of the same position is saved, so both end
    // up pending and neither replaces the other.
    QCOMPARE(f.camera(0).pictures.mid(f.camera(0).pictures.size() - 3),
             (QStringList{"update NG 1", "save OK 1", "update OK 1"}));
    QVERIFY(IsPicturePending(0, 1, PendingKindNg));
    QVERIFY(IsPicturePending(0, 1, PendingKindOk));
    QCOMPARE(f.state.pictureState[0][1], int(CycleState::PictureNone));
}

void TestCycleVerdict::productNgFlagsFromPositionEvaluated()
{
    CycleFixture f(1, 1);
    f.Set(Slot::IoSubMode, 1);  // side 0: product position 2
    f.param().slot[Slot::ProductNgEjectorPulse] = 1;
    f.param().slot[Slot::EjectorPulse] = 3;
    ScriptedCamera &cam = f.camera(0);
    // Positions 0 and 2 have the same number of ROIs, but only position 2 is evaluated. Flags
    // taken from position 0 would miss the NG.
    cam.AddRois(0, 3);
    cam.AddRois(2, 3);
    cam.Data().liveRecord.outputChoice[0] = 2;  // output bit 3
    cam.Data().liveRecord.outputChoice[2] = 5;  // output bit 6
    cam.SetVerdict(2, ScriptedCamera::Ng({2}));
    f.Pulse(0);
    QCOMPARE(cam.evaluations, QList<int>{2});
    // The flags are indexed by the output choice and the output lies one above it: choice 5 sets
    // flag 5 and output 6. The ROI with choice 2 passed, so flag 2 and output 3 stay off.
    QVERIFY(f.state.outputNg[5]);
    QVERIFY(!f.state.outputNg[2]);
    QVERIFY(f.Output(6));
    QVERIFY(!f.Output(3));
    f.Advance(300);
    QVERIFY(!f.Output(6));
}

void TestCycleVerdict::clearedNgReportFollowsVerdict_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("skip for every camera") << 0;
    QTest::newRow("skip for the NG camera, the other passes the re-check") << 1;
    QTest::newRow("re-check finds the mould clear") << 2;
}

// However the NG is cleared, by a skip or by a new check, the reports have to agree with the
// camera data afterwards. A row left NG beside an OK title would mislead the operator.
void TestCycleVerdict::clearedNgReportFollowsVerdict()
{
    QFETCH(int, action);
    CycleFixture f(2);
    SemiAutomatic(f);
    f.camera(0).AddRois(1, 2);
    f.camera(1).AddRois(1, 1);
    // A recognisable value, so that the report row can be traced back to the second ROI of the
    // cavity.
    f.camera(0).Data().roiValue[RoiSlot(1, 1)] = 193726;
    f.camera(0).SetVerdict(1, ScriptedCamera::Ng({1}));
    Mould(f);
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));
    QCOMPARE(f.host.reports[0].size(), 2);
    QVERIFY(!f.host.reports[0][1].ok);
    QCOMPARE(f.host.reports[0][1].value, 193726.0);

    const QList<ScriptedCamera *> cameras{&f.camera(0), &f.camera(1)};
    CycleEditorHost editor(f.state, f.cycle, f.port.get(), cameras);
    EditorHost *before = EditorHost::Installed();
    EditorHost::Install(&editor);
    // The callbacks stand in for the dialogs: password and question are accepted, and a warning
    // fails the test with its text.
    MouldReCheck::Ui ui;
    ui.password = [] { return true; };
    ui.warn = [](const QString &text) { QFAIL(qPrintable(text)); };
    ui.confirm = [](const QString &) { return true; };
    if (action == 0) {
        QVERIFY(MouldReCheck::Skip(editor, editor, f.param(), ui, {}, true));
    } else if (action == 1) {
        // Choosing the NG camera limits the skip to it, and the other one is checked again.
        // Without a choice the skip covers both.
        editor.selectedCamera = 0;
        QVERIFY(MouldReCheck::Skip(editor, editor, f.param(), ui, {}, true));
    } else {
        f.camera(0).SetVerdict(1, ScriptedCamera::Ok());
        MouldReCheck::Run(editor, editor, f.param(), true);
    }
    // The editor host is a local object, so the previous one is installed again before this one
    // goes out of scope.
    EditorHost::Install(before);

    // The title's verdict, the ROI labels' values and marks and the table are one state.
    QVERIFY(f.state.viewMode != CycleState::ViewNg);
    for (int c = 0; c < 2; ++c) {
        const CammerData &d = f.camera(c).Data();
        QVERIFY(d.overallOk);
        const CameraReportItems &rows = f.host.reports[c];
        QCOMPARE(rows.size(), d.liveRecord.roiCount[1]);
        for (int j = 0; j < rows.size(); ++j) {
            QVERIFY2(rows[j].ok, qPrintable(QStringLiteral("camera %1 row %2").arg(c + 1).arg(j + 1)));
            QCOMPARE(rows[j].ok, d.roiOk[RoiSlot(1, j)]);
            QCOMPARE(rows[j].value, double(d.roiValue[RoiSlot(1, j)]));
        }
    }
}

using Temperatures = QVector<int>;

// The paths are the ways in which a verdict can come about after the first hot reading. The
// expected list has one temperature for each camera, in camera order, so a skipped camera must not
// shift the other's reading.
void TestCycleVerdict::temperaturesBesideEveryVerdict_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("mouldPasses");
    QTest::addColumn<Temperatures>("temperatures");  // what the supervisor reads beside the last verdict
    // Camera 1 stops the machine at 117 degrees, camera 2 reads 40; checked again, they read 95 and 41.
    QTest::newRow("cycle: the stop beside what stopped it") << 0 << false << Temperatures{117, 40};
    QTest::newRow("re-detection before the stop") << 1 << true << Temperatures{95, 41};
    QTest::newRow("safety-door re-check") << 2 << true << Temperatures{95, 41};
    QTest::newRow("re-check in the editor") << 3 << true << Temperatures{95, 41};
    // A skipped camera measures nothing: it keeps what it measured on this mould, in its own place.
    QTest::newRow("skip for the hot camera, the other checked again") << 4 << true << Temperatures{117, 41};
    QTest::newRow("skip for every camera") << 5 << true << Temperatures{117, 40};
}

void TestCycleVerdict::temperaturesBesideEveryVerdict()
{
    QFETCH(int, path);
    QFETCH(bool, mouldPasses);
    QFETCH(Temperatures, temperatures);
    CycleFixture f(2);
    SemiAutomatic(f);
    if (path == 1)
        f.param().slot[Slot::ReDetectCount] = 1;
    ScriptedCamera::Verdict hot;
    hot.temperatureOk = false;
    hot.temperatures = {117};
    ScriptedCamera::Verdict warm;
    warm.temperatures = {95};
    ScriptedCamera::Verdict first;
    first.temperatures = {40};
    ScriptedCamera::Verdict again;
    again.temperatures = {41};
    // The queued readings 117 and 40 serve the first check; 95 and 41 come with any later one. A
    // temperature thus tells which check it came from.
    f.camera(0).Queue(1, {hot});
    f.camera(0).SetVerdict(1, warm);
    f.camera(1).Queue(1, {first});
    f.camera(1).SetVerdict(1, again);
    Mould(f);
    // The Step runs the one re-detection allowed, which passes before the NG view can open. In the
    // other paths the view has to stand here, as the actions below start from it.
    if (path == 1)
        f.Step();
    else
        QCOMPARE(f.state.viewMode, int(CycleState::ViewNg));

    const QList<ScriptedCamera *> cameras{&f.camera(0), &f.camera(1)};
    CycleEditorHost editor(f.state, f.cycle, f.port.get(), cameras);
    EditorHost *before = EditorHost::Installed();
    EditorHost::Install(&editor);
    MouldReCheck::Ui ui;
    ui.password = [] { return true; };
    ui.warn = [](const QString &text) { QFAIL(qPrintable(text)); };
    ui.confirm = [](const QString &) { return true; };
    if (path == 2) {
        f.Pulse(1);
    } else if (path == 3) {
        MouldReCheck::Run(editor, editor, f.param(), true);
    } else if (path == 4) {
        editor.selectedCamera = 0;
        QVERIFY(MouldReCheck::Skip(editor, editor, f.param(), ui, {}, true));
    } else if (path == 5) {
        QVERIFY(MouldReCheck::Skip(editor, editor, f.param(), ui, {}, true));
    }
    EditorHost::Install(before);

    QCOMPARE(f.state.viewMode != CycleState::ViewNg, mouldPasses);
    // The host keeps one verdict for each camera, the latest. Entry 0 is the hot camera, whose
    // temperature counts as OK after a skip too, although its reading stays 117.
    QCOMPARE(f.host.verdicts.size(), 2);
    QCOMPARE(f.host.verdicts[0].temperatureOk, mouldPasses);
    QCOMPARE(f.host.temperatures, temperatures);
}

QTEST_GUILESS_MAIN(TestCycleVerdict)
#include "tst_cycleverdict.moc"

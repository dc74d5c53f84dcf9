// Machine cycle: debounce, delays and their accumulation, triggers by IO mode, countdown, pre-cut, camera
// loss, input time-out, manual capture, re-sampling, automatic template update and the result timer.
#include <QtTest>

#include "plant/cycle/cyclehost.h"
#include "plant/cycle/machinecycle.h"
#include "core/params/sysparam.h"
#include "core/system/languages.h"
#include "plant/cycle/productioncounters.h"
#include "cyclefixture.h"
#include "messagecapture.h"
#include "devices/io/controlport.h"

// Each test builds its own CycleFixture, sets record slots, moves the inputs and advances
// simulated time, then reads the host's timers, the state and what the scripted cameras logged.
// Camera logs such as `evaluations` grow over the whole test, so expected lists hold everything
// since the fixture was made. Settings go in through `f.Set` or straight into `f.param().slot`;
// the second writes the value without re-arming the triggers.
class TestMachineCycle : public QObject
{
    Q_OBJECT

private:
    // Advances in 100 ms steps until camera 0 evaluated `position` `count` times; the time taken, or -1.
    static qint64 TimeUntilEvaluated(CycleFixture &f, int position, int count = 1, qint64 limitMs = 20000)
    {
        // The check comes before the advance, so an evaluation that has already happened gives 0.
        // Results are multiples of 100 ms, and the last look is at `limitMs` itself.
        for (qint64 t = 0; t <= limitMs; t += 100) {
            // `count` covers the whole log, including evaluations made before this call. A caller
            // waiting for a second evaluation therefore passes 2.
            if (f.camera(0).evaluations.count(position) >= count)
                return t;
            f.Advance(100);
        }
        return -1;
    }

private slots:
    // Qt Test runs the private slots as tests, and a slot ending in `_data` supplies the rows for
    // the test of the same name. `QFETCH` must use the column names and types declared there.
    void debounce_data();
    void debounce();
    void edgesWhileDelayRuns();
    void accumulatedDelays_data();
    void accumulatedDelays();
    void zeroDelayEvaluatesInTheSameStep();
    void countdownTicks();
    void preCut();
    void pairTrigger_data();
    void pairTrigger();
    void sideZeroEvaluatesPositionThree();
    void cavityClosedAfterEveryCamera();
    void safetyDoorEvaluatesCavity();
    void cameraLoss();
    void inputTimeout();
    void storedTimesOutOfRange_data();
    void storedTimesOutOfRange();
    void addedDelaysDoNotOverflow();
    void failedCountWriteIsRetried();
    void manualCapture();
    void statisticsCountWhatTheCountersCount_data();
    void statisticsCountWhatTheCountersCount();
    void manualCaptureDuringItsDelay();
    void manualCaptureSideZeroKeepsItsPicture();
    void manualProductRefused_data();
    void manualProductRefused();
    void resultTimerAdvancesPosition();
    void autoTemplateUpdateSideZero();
    void trainingAsksAfterEvaluation();
    void trainingRefusedRunsOn();
    void reportRows_data();
    void reportRows();
};

void TestMachineCycle::debounce_data()
{
    // The slot counts in units of 100 ms, so 3 means 300 ms. The hold times lie on either side of
    // that: 400 ms outlasts the debounce, 100 ms does not.
    QTest::addColumn<int>("debounce");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("starts");
    QTest::newRow("no debounce latches at once") << 0 << 0 << true;
    QTest::newRow("300 ms held through") << 3 << 400 << true;
    QTest::newRow("300 ms dropped after 100 ms") << 3 << 100 << false;
}

void TestMachineCycle::debounce()
{
    QFETCH(int, debounce);
    QFETCH(int, holdMs);
    QFETCH(bool, starts);
    CycleFixture f;
    f.Set(Slot::InputDebounce, debounce);
    f.Set(Slot::TriggerDelay0, 15);
    f.SetInputs(0x1);
    // Without a debounce the edge is latched inside SetInputs, so the product delay must already
    // run before any time has passed. The hold time has no meaning for this row.
    if (debounce == 0) {
        QVERIFY(f.host.TimerActive(CycleTimer::Delay0));
        return;
    }
    QVERIFY(!f.host.TimerActive(CycleTimer::Delay0));
    QCOMPARE(f.host.DueIn(CycleTimer::Debounce0 + 0), 300);
    f.Advance(holdMs);
    f.SetInputs(0x0);
    f.Advance(500);
    // In the 400 ms row the look comes 900 ms after the edge, about 600 ms into the 1.5 s delay,
    // so the timer is still active. A finished evaluation would also prove the start. In the 100
    // ms row neither may be there, though 600 ms have passed.
    QCOMPARE(f.host.TimerActive(CycleTimer::Delay0) || !f.camera(0).evaluations.isEmpty(), starts);
}

// Follows two inputs through one cycle. Input 0 rises at 0 ms and its debounce ends at 300 ms,
// starting the delays. Input 2 rises at 250 ms, so its debounce ends at 550 ms, while the delays
// run. An edge that began earlier is still latched and waits, but an edge that begins during the
// delays is lost.
void TestMachineCycle::edgesWhileDelayRuns()
{
    CycleFixture f;
    f.Set(Slot::InputDebounce, 3);
    f.Set(Slot::TriggerDelay0, 15);
    f.Set(Slot::TriggerDelay0 + 1, 20);
    f.SetInputs(0x1);
    // Input 2 rises before the delays start; its debounce ends while they run.
    f.Advance(250);
    f.SetInputs(0x5);
    f.Advance(100);
    QVERIFY(f.host.TimerActive(CycleTimer::Delay0));
    // At 350 ms input 2 has been high for just 100 of its 300 ms, so it must not be latched yet.
    // At 650 ms it must be.
    QVERIFY(!f.state.inputLatch[2]);
    f.Advance(300);
    QVERIFY(f.state.inputLatch[2]);
    // A new mould-open edge while the delays run is dropped.
    f.SetInputs(0x4);
    // Going from 0x4 to 0x5 drops input 0 and raises it again while input 2 stays high, which
    // makes a fresh edge on input 0 alone.
    f.SetInputs(0x5);
    QVERIFY(!f.host.TimerActive(CycleTimer::Debounce0));
    f.Advance(400);
    QVERIFY(!f.state.inputLatch[0]);
    // The single entry exists before the 1.5 s product delay has run out, so a second one here
    // would mean that the cycle was started again.
    QCOMPARE(f.host.cycleResults.size(), 1);
    // Once no delay runs, the waiting event is taken; input 2 starts nothing in this mode.
    QVERIFY(TimeUntilEvaluated(f, 1) >= 0);
    // Gives the machine time to take the waiting latch of input 2 after the cavity evaluation. The
    // latch must clear without a second cycle or a further evaluation.
    f.Advance(200);
    QVERIFY(!f.state.inputLatch[2]);
    QCOMPARE(f.host.cycleResults.size(), 1);
    QCOMPARE(f.camera(0).evaluations, (QList<int>{0, 1}));
}

void TestMachineCycle::accumulatedDelays_data()
{
    // With delays of 15 and 20 the product is due after 1500 ms. The cavity is due after 1500 +
    // 2000 = 3500 ms normally, and after its own 2000 ms in semi-automatic mode.
    QTest::addColumn<bool>("semiAuto");
    QTest::addColumn<qint64>("productMs");
    QTest::addColumn<qint64>("cavityMs");
    QTest::newRow("cavity delay adds to the product delay") << false << qint64(1500) << qint64(3500);
    QTest::newRow("semi-automatic: own delay") << true << qint64(1500) << qint64(2000);
}

void TestMachineCycle::accumulatedDelays()
{
    QFETCH(bool, semiAuto);
    QFETCH(qint64, productMs);
    QFETCH(qint64, cavityMs);
    CycleFixture f;
    f.Set(Slot::SemiAuto, semiAuto ? 1 : 0);
    f.param().slot[Slot::TriggerInput0 + 1] = 0;  // both positions on input 0
    f.param().slot[Slot::TriggerDelay0] = 15;
    f.param().slot[Slot::TriggerDelay0 + 1] = 20;
    f.SetInputs(0x1);
    QCOMPARE(f.state.displayState, int(CycleState::DisplayCounting));
    // `remainingDelay` is in seconds and already includes the added product delay, for example 3.5
    // for the cavity. It is a float, hence the tolerance.
    QVERIFY(qAbs(f.state.remainingDelay[0] - productMs / 1000.0) < 1e-4);
    QVERIFY(qAbs(f.state.remainingDelay[1] - cavityMs / 1000.0) < 1e-4);
    QCOMPARE(TimeUntilEvaluated(f, 0), productMs);
    // The first call has already advanced the clock to the product evaluation, so the second
    // measures just the rest: 3500 - 1500 = 2000 ms, or 500 ms in semi-automatic mode.
    QCOMPARE(TimeUntilEvaluated(f, 1), cavityMs - productMs);
}

// There is no Advance here: the SetInputs call alone must carry the cycle through both
// evaluations, product before cavity, up to the displayed result.
void TestMachineCycle::zeroDelayEvaluatesInTheSameStep()
{
    CycleFixture f;
    f.SetInputs(0x1);
    QCOMPARE(f.camera(0).evaluations, (QList<int>{0, 1}));
    QCOMPARE(f.state.displayState, int(CycleState::DisplayResult));
}

// A cavity delay of 5 is 0.5 s. Four ticks leave 0.4, 0.3, 0.2 and 0.1 s and repaint the countdown
// once each; the fifth evaluates and stops the timer. With product detection off, position 1 is
// the sole evaluation.
void TestMachineCycle::countdownTicks()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.param().slot[Slot::TriggerDelay0 + 1] = 5;
    f.SetInputs(0x1);
    QVERIFY(f.host.TimerActive(CycleTimer::Delay0 + 1));
    for (int tick = 1; tick <= 4; ++tick) {
        f.Advance(100);
        QVERIFY2(f.camera(0).evaluations.isEmpty(), qPrintable(QString::number(tick)));
        QVERIFY(qAbs(f.state.remainingDelay[1] - (0.5f - 0.1f * tick)) < 1e-4);
    }
    QCOMPARE(f.camera(0).countdownRepaints, 4);
    f.Advance(100);
    QCOMPARE(f.camera(0).evaluations, QList<int>{1});
    QVERIFY(!f.host.TimerActive(CycleTimer::Delay0 + 1));
}

// Output 0 blocks the close. It stays off at the start of the 2.0 s delay and must come on 0.3 s
// before the evaluation, as a pre-cut of 3 asks.
void TestMachineCycle::preCut()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.param().slot[Slot::ClosePreCut] = 3;
    f.param().slot[Slot::TriggerDelay0 + 1] = 20;
    f.SetInputs(0x1);
    QVERIFY(!f.Output(0));
    float before = f.state.remainingDelay[1];
    while (!f.Output(0)) {
        // Read before the step, so after the loop `before` holds the time left at the start of the
        // step that switched the output.
        before = f.state.remainingDelay[1];
        f.Advance(100);
        // Also bounds the loop: if the output never came on, the evaluation at the end of the
        // delay would fail this check and leave the test.
        QVERIFY(f.camera(0).evaluations.isEmpty());
    }
    // The close is blocked at the tick that finds 0.3 s left.
    QVERIFY(qAbs(before - 0.3f) < 1e-3);
}

// In mode 1 a pulse on input 0 opens the cycle and input 2 or 3 then starts the cavity delay. In
// mode 2 no opening pulse is sent, and input 0 or 3 starts the delay by itself. Each mode has one
// row with an input that must start nothing.
void TestMachineCycle::pairTrigger_data()
{
    QTest::addColumn<int>("ioMode");
    QTest::addColumn<int>("opening");  // cycle start input first, -1 none
    QTest::addColumn<int>("input");
    QTest::addColumn<bool>("starts");
    QTest::newRow("two-colour: input 2") << 1 << 0 << 2 << true;
    QTest::newRow("two-colour: input 3") << 1 << 0 << 3 << true;
    QTest::newRow("two-colour: input 4") << 1 << 0 << 4 << false;
    QTest::newRow("turntable: input 0") << 2 << -1 << 0 << true;
    QTest::newRow("turntable: input 3") << 2 << -1 << 3 << true;
    QTest::newRow("turntable: input 2") << 2 << -1 << 2 << false;
}

void TestMachineCycle::pairTrigger()
{
    QFETCH(int, ioMode);
    QFETCH(int, opening);
    QFETCH(int, input);
    QFETCH(bool, starts);
    CycleFixture f(1, ioMode);
    f.param().slot[Slot::IoSubMode] = 2;  // both sides
    f.Set(Slot::ProductDetection, 0);
    // 255 matches none of the pulsed inputs, so a start seen below comes from the IO mode's pair
    // of inputs and not from the configured trigger input.
    QCOMPARE(f.param().slot[Slot::TriggerInput0 + 1], 255);
    f.param().slot[Slot::TriggerDelay0 + 1] = 10;
    if (opening >= 0)
        f.Pulse(opening);
    // The opening pulse alone must not start the cavity delay; otherwise the check after the
    // second pulse would prove nothing.
    QVERIFY(!f.host.TimerActive(CycleTimer::Delay0 + 1));
    f.Pulse(input);
    QCOMPARE(f.host.TimerActive(CycleTimer::Delay0 + 1), starts);
}

void TestMachineCycle::sideZeroEvaluatesPositionThree()
{
    // With a last argument of 0, delay 1 maps to position 3 and delay 0 to position 2. A last
    // argument of 1, or a middle argument of 0, leaves position 1 as it is. The pulses below show
    // the same mapping in a running cycle.
    QCOMPARE(MachineCycle::PositionOfDelay(1, 1, 0), 3);
    QCOMPARE(MachineCycle::PositionOfDelay(1, 1, 1), 1);
    QCOMPARE(MachineCycle::PositionOfDelay(0, 2, 0), 2);
    QCOMPARE(MachineCycle::PositionOfDelay(1, 0, 0), 1);
    CycleFixture f(1, 1);
    f.Set(Slot::IoSubMode, 1);  // side 0: positions 2 and 3
    QCOMPARE(f.state.side, 0);
    f.Pulse(0);
    QCOMPARE(f.camera(0).evaluations, QList<int>{2});
    f.Pulse(3);
    QCOMPARE(f.camera(0).evaluations, (QList<int>{2, 3}));
    QCOMPARE(f.state.currentPosition, 3);
}

// The cavity check of a cycle closes once both cameras have evaluated it. From then on its trigger
// is ignored until a pulse on input 0 opens the next cycle, which starts again with position 0.
void TestMachineCycle::cavityClosedAfterEveryCamera()
{
    CycleFixture f(2);
    f.Set(Slot::SemiAuto, 1);
    f.param().slot[Slot::SemiAuto] = 0;  // keep input 2 as the cavity trigger without re-arming
    f.Pulse(0);
    QCOMPARE(f.camera(1).evaluations, QList<int>{0});
    f.Pulse(2);
    QCOMPARE(f.camera(1).evaluations, (QList<int>{0, 1}));
    // An empty mask means that no camera still owes a cavity result. That is what lets the next
    // pulse on input 2 pass without effect.
    QCOMPARE(f.state.pendingCameraMask[1], 0);
    // Further events of the same cycle start nothing.
    f.Pulse(2);
    QCOMPARE(f.camera(1).evaluations, (QList<int>{0, 1}));
    f.Pulse(0);
    QCOMPARE(f.camera(1).evaluations, (QList<int>{0, 1, 0}));
}

// The door, input 1, takes the place of the cavity trigger. The mould is counted once, by the
// opening pulse, and the door's evaluation adds no second count.
void TestMachineCycle::safetyDoorEvaluatesCavity()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.param().slot[Slot::SafetyDoorTriggers] = 1;
    f.param().slot[Slot::TriggerInput0 + 1] = 5;  // only the door starts the cavity check
    f.Pulse(0);
    QVERIFY(f.camera(0).evaluations.isEmpty());
    f.SetInputs(0x2);
    QCOMPARE(f.camera(0).evaluations, QList<int>{1});
    // The camera saw the flag set during the evaluation, while the state must have cleared it
    // afterwards so that the next ordinary evaluation is not taken for a door run.
    QCOMPARE(f.camera(0).safetyDoorRuns, QList<bool>{true});
    QVERIFY(!f.state.safetyDoorRun);
    QVERIFY(!f.Output(0));
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
    // The door's latch is taken as an input event afterwards; it starts nothing more.
    QVERIFY(!f.state.inputLatch[1]);
    f.SetInputs(0x0);
    QCOMPARE(f.camera(0).evaluations, QList<int>{1});
}

// Losing one of two cameras must block the close, show the warning, stop the input time-out and
// slow the run timer from 100 to 500 ms. When the camera returns, the warning goes and the 100 ms
// step comes back.
void TestMachineCycle::cameraLoss()
{
    CycleFixture f(2);
    f.Set(Slot::InputTimeoutSeconds, 5);
    f.Pulse(0);
    QVERIFY(f.host.TimerActive(CycleTimer::InputTimeout));
    QVERIFY(!f.Output(0));
    f.camera(1).alive = false;
    f.Step();
    QVERIFY(f.Output(0));
    QVERIFY(f.host.warningShown);
    QCOMPARE(f.host.warning, TextRow(39));
    QVERIFY(!f.host.TimerActive(CycleTimer::InputTimeout));
    QCOMPARE(f.host.DueIn(CycleTimer::Run), 500);
    f.Advance(500);
    QVERIFY(f.Output(0));
    QCOMPARE(f.host.DueIn(CycleTimer::Run), 500);
    // The slow steps taken while a camera is away must not move the run counter.
    QCOMPARE(f.state.runCounter, 0);
    f.camera(1).alive = true;
    f.Advance(500);
    QVERIFY(!f.host.warningShown);
    QCOMPARE(f.host.DueIn(CycleTimer::Run), 100);
}

// The limit is checked from both sides: nothing at 4900 ms, and at 5000 ms the close is blocked,
// with the same text logged and shown. The mould after a time-out runs without the timer, and the
// one after that has it again.
void TestMachineCycle::inputTimeout()
{
    CycleFixture f;
    f.Set(Slot::InputTimeoutSeconds, 5);
    f.Pulse(0);
    QCOMPARE(f.host.DueIn(CycleTimer::InputTimeout), 5000);
    f.Advance(4900);
    QVERIFY(!f.host.warningShown);
    f.Advance(100);
    QVERIFY(f.Output(0));
    QCOMPARE(f.host.log.last(), TextRow(335));
    QVERIFY(f.host.warningShown);
    QCOMPARE(f.host.warning, TextRow(335));
    QVERIFY(!f.host.TimerActive(CycleTimer::InputTimeout));
    // The next mould hides the box and runs without a time-out.
    f.Pulse(0);
    QVERIFY(!f.host.warningShown);
    QVERIFY(!f.host.TimerActive(CycleTimer::InputTimeout));
    f.Pulse(0);
    QVERIFY(f.host.TimerActive(CycleTimer::InputTimeout));
}

// Timer lengths are held between 0 and one hour, 3600000 ms. The two 32-bit rows look harmless as
// stored but overflow when converted: 30000000 * 100 = 3000000000 and 2200000 * 1000 = 2200000000,
// both above INT_MAX, 2147483647.
void TestMachineCycle::storedTimesOutOfRange_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("timer");
    QTest::addColumn<qint64>("dueIn");
    QTest::newRow("debounce of INT_MAX is an hour") << int(Slot::InputDebounce) << INT_MAX
                                                    << int(CycleTimer::Debounce0) << qint64(3600000);
    QTest::newRow("negative debounce is none") << int(Slot::InputDebounce) << -3 << int(CycleTimer::Debounce0)
                                               << qint64(0);
    QTest::newRow("debounce past 32 bits in ms") << int(Slot::InputDebounce) << 30000000 << int(CycleTimer::Debounce0)
                                                 << qint64(3600000);
    QTest::newRow("input time-out of INT_MAX is an hour") << int(Slot::InputTimeoutSeconds) << INT_MAX
                                                          << int(CycleTimer::InputTimeout) << qint64(3600000);
    QTest::newRow("input time-out past 32 bits in ms") << int(Slot::InputTimeoutSeconds) << 2200000
                                                       << int(CycleTimer::InputTimeout) << qint64(3600000);
}

void TestMachineCycle::storedTimesOutOfRange()
{
    QFETCH(int, slot);
    QFETCH(int, value);
    QFETCH(int, timer);
    QFETCH(qint64, dueIn);
    CycleFixture f;
    f.Set(Slot::TriggerDelay0, 15);
    f.Set(slot, value);
    // `ignoreMessage` also demands the message: the test fails if no warning naming this slot
    // appears. It must be set up before the input that starts the timer.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record slot %1 gives a timer of").arg(slot)));
    if (slot == Slot::InputDebounce)
        f.SetInputs(0x1);
    else
        f.Pulse(0);
    QVERIFY(f.host.TimerActive(timer));
    QCOMPARE(f.host.DueIn(timer), dueIn);
}

// INT_MAX - 5 plus 20 does not fit into an int, so adding the product delay to the cavity delay
// has to be done without wrapping. Each delay is then cut to an hour, 3600 s, and each is warned
// about under its own slot number.
void TestMachineCycle::addedDelaysDoNotOverflow()
{
    CycleFixture f;
    f.param().slot[Slot::TriggerInput0 + 1] = 0;  // both positions on input 0
    f.param().slot[Slot::TriggerDelay0] = INT_MAX - 5;
    f.param().slot[Slot::TriggerDelay0 + 1] = 20;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record slot 72 gives a timer of")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record slot 73 gives a timer of")));
    f.SetInputs(0x1);
    // Both delays run (an hour each) instead of a sum that turned negative and fired at once.
    QVERIFY(f.camera(0).evaluations.isEmpty());
    QVERIFY(qAbs(f.state.remainingDelay[0] - 3600.0f) < 1e-2f);
    QVERIFY(qAbs(f.state.remainingDelay[1] - 3600.0f) < 1e-2f);
    f.Advance(1000);
    QVERIFY(f.camera(0).evaluations.isEmpty());
}

// A folder with the counter file's name makes the write fail. Counting goes on in memory, the
// failure is reported once although two moulds pass, and after the folder is gone the file is
// written without a new mould.
void TestMachineCycle::failedCountWriteIsRetried()
{
    CycleFixture f;
    QVERIFY(QDir().mkdir(ProductionCounters::FileName));  // a folder where the file should be
    {
        MessageCapture messages;
        f.SetInputs(0x1);
        QCOMPARE(f.state.counters.mouldsTotal, 1u);
        f.Advance(300);
        f.SetInputs(0x0);
        f.Advance(300);
        f.SetInputs(0x1);
        QCOMPARE(f.state.counters.mouldsTotal, 2u);
        f.Advance(300);
        // Counts the warnings over both moulds and all the steps between them, so a message for
        // each retry would fail here.
        QCOMPARE(messages.texts(QtWarningMsg).filter("cannot write count.txt").size(), 1);
    }
    QVERIFY(QDir().rmdir(ProductionCounters::FileName));
    f.Advance(200);
    ProductionCounters stored;
    QVERIFY(stored.Read());
    // The late write must carry the current total of 2, not the value of the first write that
    // failed.
    QCOMPARE(stored.mouldsTotal, 2u);
}

// The slot takes one simulated frame but leaves the evaluation to the next step. A manual capture
// adds nothing to the mould count, and `doNotCount` must be off again afterwards so that the next
// real mould is counted.
void TestMachineCycle::manualCapture()
{
    CycleFixture f(1);
    f.camera(0).simulated = true;
    f.cycle.SlotManualTrig(1);
    QCOMPARE(f.camera(0).simulatedFrames, 1);
    QVERIFY(f.camera(0).evaluations.isEmpty());
    f.Step();
    QCOMPARE(f.camera(0).evaluations, QList<int>{1});
    QCOMPARE(f.state.counters.mouldsTotal, 0u);
    QVERIFY(!f.state.doNotCount);
    // Not while a settings screen or the editor column is open.
    f.host.editorShown = true;
    f.cycle.SlotManualTrig(1);
    f.Step();
    QCOMPARE(f.camera(0).evaluations, QList<int>{1});
}

// The results of a cycle join the statistics screen's figures as the counters count it: a mould opened
// while result statistics are on; not a manual capture, nor a mould opened while they are off.
void TestMachineCycle::statisticsCountWhatTheCountersCount_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<int>("statistics");
    QTest::addColumn<bool>("counted");
    QTest::newRow("mould opened, statistics on") << false << 1 << true;
    QTest::newRow("mould opened, statistics off") << false << 0 << false;
    QTest::newRow("manual capture, statistics on") << true << 1 << false;
    QTest::newRow("manual capture, statistics off") << true << 0 << false;
}

void TestMachineCycle::statisticsCountWhatTheCountersCount()
{
    QFETCH(bool, manual);
    QFETCH(int, statistics);
    QFETCH(bool, counted);
    CycleFixture f(1);
    f.Set(Slot::StatisticsScreenOn, statistics);
    if (manual) {
        f.cycle.SlotManualTrig(1);
        f.Step();
    } else {
        f.Pulse(0);
    }
    // A result is handed over in all four rows; what differs is the flag that goes with it. The
    // list must hold exactly one entry, so a missing or doubled report fails too.
    QCOMPARE(f.host.cycleResultsCounted, QList<bool>{counted});
}

// An operator's capture for a position whose delay is running waits in `queuedPosition` and
// neither cuts the delay short nor replaces its evaluation.
void TestMachineCycle::manualCaptureDuringItsDelay()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.param().slot[Slot::TriggerDelay0 + 1] = 20;
    f.Pulse(0);
    f.Advance(500);
    QVERIFY(f.host.TimerActive(CycleTimer::Delay0 + 1));
    f.cycle.SlotManualTrig(1);
    f.Advance(100);
    QVERIFY(f.camera(0).evaluations.isEmpty());
    QCOMPARE(f.state.queuedPosition, 1);
    // The delay's own evaluation, then the operator's capture on the next step.
    QCOMPARE(TimeUntilEvaluated(f, 1, 2), qint64(1500));
    // `DetectCount` stands for an empty queue, being one past the valid positions.
    QCOMPARE(f.state.queuedPosition, DetectCount);
    QCOMPARE(f.state.counters.mouldsTotal, 1u);
}

// The capture is requested as position 1 but evaluated as 3 on side 0, and the picture must be
// stored under the evaluated position. No picture state may be left behind under the requested
// one.
void TestMachineCycle::manualCaptureSideZeroKeepsItsPicture()
{
    CycleFixture f(1, 1);
    f.Set(Slot::IoSubMode, 1);  // side 0: the cavity capture evaluates position 3
    QCOMPARE(f.state.side, 0);
    f.state.okPicturesKept = 5;
    f.cycle.SlotManualTrig(1);
    f.Step();
    QCOMPARE(f.camera(0).evaluations, QList<int>{3});
    QCOMPARE(f.camera(0).pictures, QStringList{QStringLiteral("save OK 3")});
    QCOMPARE(f.state.pictureState[0][1], CycleState::PictureNone);
}

void TestMachineCycle::manualProductRefused_data()
{
    QTest::addColumn<int>("language");
    // One row for each language, named by that language's own entry. The table is flat: row times
    // `TextLanguages` plus the language gives the cell.
    for (int l = 0; l < Languages::Count; ++l)
        QTest::newRow(qPrintable(TextTable[Languages::NameRow * TextLanguages + l])) << l;
}

// The refusal is told in the operator's language, as the table gives it.
void TestMachineCycle::manualProductRefused()
{
    QFETCH(int, language);
    CycleFixture f;
    LanguageIndex = language;
    f.Set(Slot::ProductDetection, 0);
    f.cycle.SlotManualTrig(0);
    // `LanguageIndex` is global, so it is put back before the first check. A failing QVERIFY
    // returns at once and would otherwise leave the language set for the tests that follow.
    LanguageIndex = 0;
    const QString shown = TextTable[MachineCycle::TextProductDetectionOff * TextLanguages + language];
    QVERIFY(!shown.isEmpty());
    QCOMPARE(f.host.modalWarnings, QStringList{shown});
    // A cell that merely repeats the Simplified Chinese text of column 0 counts as untranslated
    // and fails.
    if (language != Languages::SimplifiedChinese)
        QVERIFY(shown != TextTable[MachineCycle::TextProductDetectionOff * TextLanguages]);
    QCOMPARE(f.state.queuedPosition, DetectCount);
}

// After an evaluation the result stays on view for 2000 ms. Then the view returns to normal, the
// display goes idle and the position moves on.
void TestMachineCycle::resultTimerAdvancesPosition()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.Pulse(0);
    QCOMPARE(f.state.currentPosition, 1);
    QCOMPARE(f.state.viewMode, int(CycleState::ViewResult));
    QCOMPARE(f.host.DueIn(CycleTimer::ResultShow), 2000);
    f.Advance(2000);
    QCOMPARE(f.state.currentPosition, 1);  // position 0 is skipped without product detection
    QCOMPARE(f.state.viewMode, int(CycleState::ViewNormal));
    QCOMPARE(f.state.displayState, int(CycleState::DisplayIdle));
    QCOMPARE(f.host.leds.mid(f.host.leds.size() - 2), (QList<QPair<int, int>>{{1, 1}, {0, 1}}));
}

// Updating has two stages: the evaluation of a good mould stores an image on both cameras, and the
// templates are rebuilt when the result timer ends 2000 ms later. On side 0 both stages must use
// position 3.
void TestMachineCycle::autoTemplateUpdateSideZero()
{
    CycleFixture f(2, 1);
    f.Set(Slot::IoSubMode, 1);
    f.param().slot[Slot::TemplateAutoUpdate] = 1;
    f.Pulse(0);
    f.Pulse(3);
    QCOMPARE(f.camera(0).retrainImages, QList<int>{3});
    QCOMPARE(f.camera(1).retrainImages, QList<int>{3});
    QVERIFY(f.camera(0).rebuilds.isEmpty());
    f.Advance(2000);
    QCOMPARE(f.camera(0).rebuilds, QList<int>{3});
    QCOMPARE(f.camera(1).rebuilds, QList<int>{3});
    // An NG on any camera stores nothing.
    f.camera(1).SetVerdict(3, ScriptedCamera::Ng());
    f.state.viewMode = CycleState::ViewNormal;
    f.Pulse(0);
    f.Pulse(3);
    QCOMPARE(f.camera(0).retrainImages, QList<int>{3});
}

void TestMachineCycle::trainingAsksAfterEvaluation()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.state.detectionState = CycleState::DetectTraining;
    f.camera(0).Data().trainingPending[1] = true;
    bool insideSlot = false;
    // Runs at the moment permission is asked and records the state found there, so the check after
    // RunPosted can tell whether the question came too early.
    f.host.duringPermission = [&] { insideSlot = f.host.verdictWrites != 0 || f.state.displayState != 2; };
    const int verdictsBefore = f.host.verdictWrites;
    f.cycle.TimerUp(1);
    QCOMPARE(f.camera(0).retrainImages, QList<int>{1});
    // TimerUp stores the training image but just posts the question. Until RunPosted handles it,
    // `editorHold` marks the machine as waiting and no verdict is written.
    QCOMPARE(f.host.permissionAsks, 0);
    QVERIFY(f.state.editorHold);
    QCOMPARE(f.host.verdictWrites, verdictsBefore);
    QCOMPARE(f.state.displayState, int(CycleState::DisplayResult));
    f.host.RunPosted();
    QCOMPARE(f.host.permissionAsks, 1);
    QVERIFY(!insideSlot);
    QVERIFY(f.host.events.contains(QStringLiteral("editor")));
    QCOMPARE(f.state.viewMode, int(CycleState::ViewEdit));
    QCOMPARE(f.state.detectionState, int(CycleState::DetectTraining));
    // With permission given the editor opens, training stays on and the close remains blocked
    // while the operator edits.
    QVERIFY(f.Output(0));
    QVERIFY(f.camera(0).evaluations.isEmpty());
}

// The close is blocked while the question is open. A refusal lifts the hold, switches from
// training to running and releases the close without opening the editor.
void TestMachineCycle::trainingRefusedRunsOn()
{
    CycleFixture f;
    f.Set(Slot::ProductDetection, 0);
    f.state.detectionState = CycleState::DetectTraining;
    f.camera(0).Data().trainingPending[1] = true;
    f.host.permission = 0;
    f.cycle.TimerUp(1);
    QVERIFY(f.Output(0));
    f.host.RunPosted();
    QVERIFY(!f.state.editorHold);
    QCOMPARE(f.state.detectionState, int(CycleState::DetectRunning));
    // The good mould the templates came from releases the close.
    QVERIFY(!f.Output(0));
    QVERIFY(!f.host.events.contains(QStringLiteral("editor")));
}

// Which limits apply depends on the tool code: code 1 uses B and C, code 6 just B as the lower
// limit, code 0 just C as the upper, and an unused limit reads 0. Code 9 takes the signed low 16
// bits of each value, so 0xFFFB gives -5 and the high halves 50 and 10 are left out.
void TestMachineCycle::reportRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("spot: B to C") << 1 << 5 << 40 << 5.0 << 40.0;
    QTest::newRow("similarity: lower B") << 6 << 80 << 3 << 80.0 << 0.0;
    QTest::newRow("temperature: low halves") << 9 << ((50 << 16) | 20) << ((10 << 16) | 0xFFFB) << 20.0 << -5.0;
    QTest::newRow("defect: upper C") << 0 << 7 << 100 << 0.0 << 100.0;
}

void TestMachineCycle::reportRows()
{
    QFETCH(int, code);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, lower);
    QFETCH(double, upper);
    CycleFixture f;
    ScriptedCamera &cam = f.camera(0);
    // Puts another ROI ahead of the tested one, so the row under test has index 1 and number 2;
    // numbering starts at 1.
    cam.AddRois(1, 1, 0);
    cam.AddRois(1, 1, code, b, c);
    cam.Data().roiValue[RoiSlot(1, 1)] = 33;
    cam.Data().roiOk[RoiSlot(1, 1)] = false;
    const CameraReportItems rows = MachineCycle::ReportRows(cam.Data(), 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].number, 2);
    QCOMPARE(rows[1].lower, lower);
    QCOMPARE(rows[1].upper, upper);
    QCOMPARE(rows[1].value, 33.0);
    // The verdict is passed on as the camera stored it and not worked out from the limits: in the
    // spot row 33 lies between 5 and 40, yet the row must still read as failed.
    QCOMPARE(rows[1].ok, false);
    QVERIFY(!rows[1].tool.isEmpty());
}

// Runs the tests on a QCoreApplication, without a GUI. The moc file is included below because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestMachineCycle)
#include "tst_machinecycle.moc"

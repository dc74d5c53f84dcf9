// Start and stop rules of detection as tables: outputs at a start and a stop, the stop's access check,
// the outputs when template editing is left, and the LEDs.
#include <QtTest>

#include "plant/cycle/detectionrules.h"
#include "core/params/sysparam.h"
#include "plant/cycle/cyclestate.h"

using namespace DetectionRules;

// Each rule is called as a plain function on a SysParam built for that row, with no cycle, host or
// timer running, so a failing row points at the rule itself. Qt Test pairs each slot with the one
// of the same name ending in _data and runs it once per row. The row's numbers go into the
// parameter slots, and the returned output list, flag or enum value is compared with the row's
// expectation. The LED check has no table and compares fixed values directly.
class TestDetectionRules : public QObject
{
    Q_OBJECT
private slots:
    void startOutputs_data()
    {
        // Columns must be declared before the first row, and each row streams its values in this
        // order; QFETCH later finds them by name and type, so a renamed column has to be renamed
        // in both places.
        QTest::addColumn<int>("closeCutsEjector");
        QTest::addColumn<int>("separation");
        QTest::addColumn<int>("productOkCutsEjector");
        QTest::addColumn<int>("ejectorPulse");
        QTest::addColumn<QList<int>>("outputs");
        QTest::newRow("nothing set") << 0 << 0 << 0 << 0 << QList<int>{};
        QTest::newRow("closing cuts the ejector") << 1 << 0 << 0 << 0 << QList<int>{CycleState::OutputEjector};
        QTest::newRow("separated signals, product OK pulse") << 0 << 1 << 1 << 3 << QList<int>{CycleState::OutputEjector};
        QTest::newRow("separated signals, no pulse length") << 0 << 1 << 1 << 0 << QList<int>{};
        QTest::newRow("pulse without separation") << 0 << 0 << 1 << 3 << QList<int>{};
    }
    // The comparison covers the whole list, so an extra output fails a row just as a missing one
    // does.
    void startOutputs()
    {
        QFETCH(int, closeCutsEjector);
        QFETCH(int, separation);
        QFETCH(int, productOkCutsEjector);
        QFETCH(int, ejectorPulse);
        QFETCH(QList<int>, outputs);
        SysParam p;
        p.slot[Slot::CloseCutsEjector] = closeCutsEjector;
        p.slot[Slot::SignalSeparation] = separation;
        p.slot[Slot::ProductOkCutsEjector] = productOkCutsEjector;
        p.slot[Slot::EjectorPulse] = ejectorPulse;
        QCOMPARE(StartOutputs(p), outputs);
    }

    // The setting alone is not enough: with it on, a clamp pulse of 5 holds the close and a pulse
    // of 0 does not; with it off, a pulse of 5 changes nothing.
    void startHoldsClose_data()
    {
        QTest::addColumn<int>("cavityOkCutsClose");
        QTest::addColumn<int>("clampPulse");
        QTest::addColumn<bool>("holds");
        QTest::newRow("off") << 0 << 5 << false;
        QTest::newRow("on with a pulse") << 1 << 5 << true;
        QTest::newRow("on without a pulse") << 1 << 0 << false;
    }
    void startHoldsClose()
    {
        QFETCH(int, cavityOkCutsClose);
        QFETCH(int, clampPulse);
        QFETCH(bool, holds);
        SysParam p;
        p.slot[Slot::CavityOkCutsClose] = cavityOkCutsClose;
        p.slot[Slot::ClampPulse] = clampPulse;
        QCOMPARE(StartHoldsClose(p), holds);
    }

    // The value 2 pins an exact comparison with 1: a rule that took every nonzero value as on
    // would return OutputClose there and fail.
    void stopOutputs_data()
    {
        QTest::addColumn<int>("stopForbidsClose");
        QTest::addColumn<QList<int>>("outputs");
        QTest::newRow("slot 128 = 1 blocks the close") << 1 << QList<int>{CycleState::OutputClose};
        QTest::newRow("slot 128 = 0 leaves all idle") << 0 << QList<int>{};
        QTest::newRow("slot 128 = 2 is not 1") << 2 << QList<int>{};
    }
    void stopOutputs()
    {
        QFETCH(int, stopForbidsClose);
        QFETCH(QList<int>, outputs);
        SysParam p;
        p.slot[Slot::StopForbidsClose] = stopForbidsClose;
        QCOMPARE(StopOutputs(p), outputs);
    }

    // The password box is expected for one combination only, a stop password while general
    // protection is off. With both on, the result must be something else.
    void stopAccess_data()
    {
        QTest::addColumn<int>("stopPassword");
        QTest::addColumn<int>("protection");
        QTest::addColumn<bool>("passwordBox");
        QTest::newRow("no stop password, protection off") << 0 << 0 << false;
        QTest::newRow("no stop password, protection on") << 0 << 1 << false;
        QTest::newRow("stop password, protection on") << 1 << 1 << false;
        QTest::newRow("stop password, protection off: always a password box") << 1 << 0 << true;
    }
    void stopAccess()
    {
        QFETCH(int, stopPassword);
        QFETCH(int, protection);
        QFETCH(bool, passwordBox);
        SysParam p;
        p.slot[Slot::StopDetectNeedsPassword] = stopPassword;
        p.slot[Slot::PasswordOn] = protection;
        // Only the password box is told apart here; a false row accepts whichever other StopCheck
        // value the rule returns.
        QCOMPARE(StopAccess(p) == StopCheck::PasswordBox, passwordBox);
    }

    // The second row is the one that keeps the ejector on: pulses 0, closeCutsEjector 1,
    // productNoEjector 0, ioMode 0. Each other row alters just one of these four, so a failure
    // names the condition that was misjudged.
    void backTrainOutputs_data()
    {
        QTest::addColumn<int>("pulses");
        QTest::addColumn<int>("closeCutsEjector");
        QTest::addColumn<int>("productNoEjector");
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("ejector");
        QTest::newRow("pulse mode changes nothing") << 1 << 1 << 0 << 0 << false << false;
        QTest::newRow("close released, ejector stays blocked") << 0 << 1 << 0 << 0 << true << true;
        QTest::newRow("product without ejector") << 0 << 1 << 1 << 0 << true << false;
        QTest::newRow("two-colour mode") << 0 << 1 << 0 << 1 << true << false;
        QTest::newRow("closing does not cut the ejector") << 0 << 0 << 0 << 0 << true << false;
    }
    void backTrainOutputs()
    {
        QFETCH(int, pulses);
        QFETCH(int, closeCutsEjector);
        QFETCH(int, productNoEjector);
        QFETCH(int, ioMode);
        QFETCH(bool, change);
        QFETCH(bool, ejector);
        SysParam p;
        p.slot[Slot::OkNgPulses] = pulses;
        p.slot[Slot::CloseCutsEjector] = closeCutsEjector;
        // Position 0 is enabled in every row, so the table says nothing about the outputs with
        // that position off.
        p.slot[Slot::PositionEnabled0] = 1;
        p.slot[Slot::ProductNoEjector] = productNoEjector;
        p.slot[Slot::IoMode] = ioMode;
        const BackTrainOutputs out = BackTrainOutputsFor(p);
        QCOMPARE(out.change, change);
        QCOMPARE(out.ejectorOn, ejector);
    }

    void leds()
    {
        // The extra parentheses keep the commas of the template and the braces from splitting the
        // macro's arguments. The order of the pairs counts too: 3 comes before 2 in both states,
        // and only the second numbers swap.
        QCOMPARE(StartStopLeds(true), (QList<QPair<int, int>>{{3, 1}, {2, 0}}));
        QCOMPARE(StartStopLeds(false), (QList<QPair<int, int>>{{3, 0}, {2, 1}}));
        QCOMPARE(PendingMaskIndex(0), 0);
        QCOMPARE(PendingMaskIndex(3), 1);
    }
};

// No GUI application is created, which suffices because the rules need no window. The moc include
// below is required since the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDetectionRules)
#include "tst_detectionrules.moc"

// IO port logic: idle word and polarities, the spare output, publishing, input edges with inversion and
// the spare input, the input-1 release rule, and the levels read back for the lamps.
#include <QtTest>

#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "iotestfixture.h"

using IntList = QList<int>;
using BoolList = QList<bool>;

namespace {
// Bits 10 to 31 are set and the ten output bits clear. Expected words are this value ORed with a
// row's low bits, so losing a high bit fails the compare as well.
constexpr int HighBits = int(0xFFFFFC00);

// Bit i of mask becomes the polarity of output i. The tests call this before they build the port,
// since the idle word is compared straight after construction.
void SetPolarities(SysParam &record, int mask)
{
    for (int i = 0; i < 10; ++i)
        record.slot[Slot::OutputPolarity0 + i] = (mask >> i) & 1;
}

// Stands in for a board reply: the word goes where the port reads its inputs, written under
// IoMutex.
void SetInputs(int word)
{
    QMutexLocker lock(IoMutex);
    IoInputWord = word;
}
}  // namespace

// Settings go into the fixture's record before the ControlPort is built. The tests then drive the
// port by hand: input words go in through IoInputWord, and results are read from WantedWord,
// IoOutputWord, GetIO and the change signal. No test here calls StartIOThread.
class TestControlPort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The fixture's device does not exist: every construction warns that the port stays closed.
        QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    }

    void idleWord_data()
    {
        QTest::addColumn<int>("polarities");
        QTest::addColumn<int>("spare");
        QTest::addColumn<int>("low");
        QTest::newRow("all polarities 0, no spare output") << 0x000 << 0 << 0x000;
        QTest::newRow("polarity of output 2 set") << 0x004 << 0 << 0x004;
        // A spare value n repeats output n - 1, and 0 repeats none. The expected words fit outputs
        // set idle in the order 0 to 9: output 1 puts its 1 into bits 1 and 3, then output 3 puts
        // its own 0 into bit 3, which leaves 0x002.
        QTest::newRow("spare repeats output 1: bit 3 ends at output 3's polarity") << 0x002 << 2 << 0x002;
        // Output 5 comes after output 3 in that order, so its 1 stays in bit 3: 0x020 | 0x008 =
        // 0x028.
        QTest::newRow("spare repeats output 5: bit 3 ends at output 5's polarity") << 0x020 << 6 << 0x028;
        QTest::newRow("spare repeats output 9") << 0x200 << 10 << 0x208;
    }
    void idleWord()
    {
        QFETCH(int, polarities);
        QFETCH(int, spare);
        QFETCH(int, low);
        IoTestFixture fixture;
        SetPolarities(fixture.record(), polarities);
        fixture.record().slot[Slot::SpareOutput3Role] = spare;
        ControlPort port;
        QCOMPARE(port.WantedWord(), HighBits | low);
        // Construction alone must publish the idle word, as PublishOutputs is not called here.
        QMutexLocker lock(IoMutex);
        QCOMPARE(IoOutputWord, HighBits | low);
    }

    void setOutput_data()
    {
        QTest::addColumn<int>("polarities");
        QTest::addColumn<int>("spare");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("low");
        QTest::newRow("output 2 on, polarity 0: bit 2 only") << 0x000 << 0 << 2 << true << 0x004;
        // The bit is the on state XOR the polarity: the idle word has 0x004, and switching on with
        // polarity 1 gives 0.
        QTest::newRow("output 2 on, polarity 1: bit 2 cleared") << 0x004 << 0 << 2 << true << 0x000;
        QTest::newRow("output 2 off, polarity 1: bit 2 set") << 0x004 << 0 << 2 << false << 0x004;
        QTest::newRow("spare repeats output 0, polarity 1: bits 0 and 3 cleared") << 0x009 << 1 << 0 << true << 0x000;
        // The repeat works one way only: output 0 drives bit 3, but output 3 does not drive bit 0.
        QTest::newRow("spare repeats output 0: output 3 alone leaves bit 0") << 0x000 << 1 << 3 << true << 0x008;
        QTest::newRow("no spare: output 0 leaves bit 3") << 0x000 << 0 << 0 << true << 0x001;
        QTest::newRow("output 9 on") << 0x000 << 0 << 9 << true << 0x200;
    }
    void setOutput()
    {
        QFETCH(int, polarities);
        QFETCH(int, spare);
        QFETCH(int, index);
        QFETCH(bool, on);
        QFETCH(int, low);
        IoTestFixture fixture;
        SetPolarities(fixture.record(), polarities);
        fixture.record().slot[Slot::SpareOutput3Role] = spare;
        ControlPort port;
        port.SetOutput(index, on);
        QCOMPARE(port.WantedWord(), HighBits | low);
        // GetIO(true, i) returns the raw bit, not whether the output is on: with output 2 on at
        // polarity 1 it is false for i = 2.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(port.GetIO(true, i), bool((low >> i) & 1));
    }

    void publishSignalsOnlyChanges()
    {
        IoTestFixture fixture;
        ControlPort port;
        QSignalSpy changed(&port, &ControlPort::sigIOChange);
        port.SetOutput(2, true);
        {
            // The braces release IoMutex before the port is called again.
            QMutexLocker lock(IoMutex);
            QCOMPARE(IoOutputWord, HighBits);  // not published yet
        }
        port.PublishOutputs();
        // The word has not changed since the call before, so this one must not signal.
        port.PublishOutputs();
        QCOMPARE(changed.count(), 1);
        {
            QMutexLocker lock(IoMutex);
            QCOMPARE(IoOutputWord, HighBits | 0x004);
        }
        // Back to the idle word, which still counts as a change because the last published word
        // had bit 2 set.
        port.SetOutput(2, false);
        port.PublishOutputs();
        QCOMPARE(changed.count(), 2);
    }

    void inputEdges_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<IntList>("words");
        QTest::addColumn<BoolList>("triggered");
        QTest::newRow("input 0 rises once, stays, falls")
            << 0 << false << IntList{0, 1, 1, 0} << BoolList{false, true, false, false};
        QTest::newRow("input already active at start reports an edge") << 0 << false << IntList{1} << BoolList{true};
        // Inversion turns the words 0, 0, 1 into the levels 1, 1, 0. The level before the first
        // call counts as inactive, so the first word is already an edge.
        QTest::newRow("inverted input already active at start reports an edge")
            << 0 << true << IntList{0, 0, 1} << BoolList{true, false, false};
        QTest::newRow("inverted input fires when it falls")
            << 0 << true << IntList{1, 1, 0, 0, 1} << BoolList{false, false, true, false, false};
        QTest::newRow("input 7 rises") << 7 << false << IntList{0x00, 0x80, 0x80} << BoolList{false, true, false};
        // 0x0F sets bits 0 to 3 and 0x3EF sets all ten bits but bit 4, so only 0x10 raises input
        // 4.
        QTest::newRow("other bits do not touch input 4")
            << 4 << false << IntList{0x0F, 0x3EF, 0x10} << BoolList{false, false, true};
    }
    void inputEdges()
    {
        QFETCH(int, input);
        QFETCH(bool, inverted);
        QFETCH(IntList, words);
        QFETCH(BoolList, triggered);
        IoTestFixture fixture;
        fixture.record().slot[Slot::InputInvert0 + input] = inverted ? 1 : 0;
        ControlPort port;
        for (int i = 0; i < words.size(); ++i) {
            SetInputs(words[i]);
            // Exactly one call per word: an edge is reported against the level seen by the call
            // before, so a second call on the same word would return false.
            QCOMPARE(port.InputTriggered(input), triggered[i]);
        }
    }

    // Role r makes bit 3 stand in for input r - 1. The row names count board inputs from 1, so
    // board input 4 is bit 3.
    void spareInputStandsIn_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("input");
        QTest::newRow("board input 4 for input 0") << 1 << 0;
        QTest::newRow("board input 4 for input 1") << 2 << 1;
        QTest::newRow("board input 4 for input 2") << 3 << 2;
    }
    void spareInputStandsIn()
    {
        QFETCH(int, role);
        QFETCH(int, input);
        IoTestFixture fixture;
        fixture.record().slot[Slot::SpareInput3Role] = role;
        ControlPort port;
        SetInputs(1 << input);  // the real input is ignored
        QCOMPARE(port.InputTriggered(input), false);
        QCOMPARE(port.GetIO(false, input), false);
        // Now only bit 3 is set and the real input's bit is clear, so the edge can come from the
        // spare alone.
        SetInputs(1 << 3);
        QCOMPARE(port.InputTriggered(input), true);
        QCOMPARE(port.GetIO(false, input), true);
    }

    void releaseOfInput1_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("polarities");
        QTest::addColumn<int>("spare");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("low");
        QTest::addColumn<bool>("flag");
        // The alarm (output 2) is on before input 1 is released.
        QTest::newRow("standard mode: alarm switched off, flag set") << 0 << 0x000 << 0 << false << 0x000 << true;
        QTest::newRow("standard mode, spare repeats the alarm: bit 3 off too") << 0 << 0x000 << 3 << false << 0x000 << true;
        QTest::newRow("standard mode, inverted input 1 releases when it rises") << 0 << 0x000 << 0 << true << 0x000 << true;
        // With polarity 1 the alarm's on state is a clear bit, so the word is 0x000 before the
        // release. It must stay so and not go to the idle 0x004, yet the flag is still set.
        QTest::newRow("alarm polarity 1: the raw bit is clear, word unchanged") << 0 << 0x004 << 0 << false << 0x000 << true;
        QTest::newRow("two-colour mode: no release") << 1 << 0x000 << 0 << false << 0x004 << false;
        QTest::newRow("turntable mode: no release") << 2 << 0x000 << 0 << false << 0x004 << false;
    }
    void releaseOfInput1()
    {
        QFETCH(int, mode);
        QFETCH(int, polarities);
        QFETCH(int, spare);
        QFETCH(bool, inverted);
        QFETCH(int, low);
        QFETCH(bool, flag);
        IoTestFixture fixture;
        SetPolarities(fixture.record(), polarities);
        fixture.record().slot[Slot::SpareOutput3Role] = spare;
        fixture.record().slot[Slot::IoMode] = mode;
        fixture.record().slot[Slot::InputInvert0 + 1] = inverted ? 1 : 0;
        ControlPort port;
        // For spare 3 this sets bits 2 and 3, 0x00C, and the release must clear both.
        port.SetOutput(2, true);
        port.PublishOutputs();
        const int before = port.WantedWord();

        SetInputs(inverted ? 0x0 : 0x2);  // input 1 active
        port.InputTriggered(1);
        QCOMPARE(port.WantedWord(), before);
        // Rows that set the flag come before others, so it must be back at 0 by this point for the
        // later check to mean anything.
        QCOMPARE(StatusFlags[StatusFlag::SafetyDoorOpened], 0);

        // Created after the first publish, so it counts only what the release signals.
        QSignalSpy changed(&port, &ControlPort::sigIOChange);
        SetInputs(inverted ? 0x2 : 0x0);  // input 1 back to its inactive level
        // Called for its side effects; the return value is not checked. The release must also
        // reach IoOutputWord from inside this call, since no PublishOutputs follows.
        port.InputTriggered(1);
        QCOMPARE(port.WantedWord(), HighBits | low);
        QCOMPARE(StatusFlags[StatusFlag::SafetyDoorOpened], flag ? 1 : 0);
        // One signal if the word changed, otherwise none: 0x004 to 0x000 gives one, while the
        // polarity 1 row and the modes without release give none.
        QCOMPARE(changed.count(), (HighBits | low) != before ? 1 : 0);
        QMutexLocker lock(IoMutex);
        QCOMPARE(IoOutputWord, HighBits | low);
    }

    void inputLevelsForTheLamps_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("inverted");
        QTest::addColumn<int>("levels");
        QTest::newRow("raw levels") << 0x155 << 0x00 << 0x155;
        // Bit 1 goes from 1 to 0 and bit 2 from 0 to 1: 0x002 XOR 0x06 = 0x004.
        QTest::newRow("inverted inputs 1 and 2") << 0x002 << 0x06 << 0x004;
        // The inversion slots stop at input 7; the slots after them are output polarities.
        QTest::newRow("inputs 8 and 9 are raw") << 0x300 << 0xFF << 0x3FF;
    }
    void inputLevelsForTheLamps()
    {
        QFETCH(int, word);
        QFETCH(int, inverted);
        QFETCH(int, levels);
        IoTestFixture fixture;
        // Polarities of 1 expose a read past the inversion slots: inputs 8 and 9 would then be
        // inverted too, and 0x300 would give 0x0FF instead of 0x3FF.
        SetPolarities(fixture.record(), 0x3FF);
        for (int i = 0; i < 8; ++i)
            fixture.record().slot[Slot::InputInvert0 + i] = (inverted >> i) & 1;
        ControlPort port;
        SetInputs(word);
        // Asks for input 0 only, yet all ten levels are compared below. Keep this call between
        // setting the word and reading it, as the levels are tested only after such a call.
        port.InputTriggered(0);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(port.GetIO(false, i), bool((levels >> i) & 1));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include must follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestControlPort)
#include "tst_controlport.moc"

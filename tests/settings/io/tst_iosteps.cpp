// Multiple-detection IO rules: factory state, the ascending output assignment, the trigger cascade, a
// lowered step count, a hidden step owning a shown column, reset and the refused confirm; then the screen
// over the working record.
#include <QPushButton>
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "modalanswer.h"
#include "screenshot.h"
#include "settings/io/iocheckcombo.h"
#include "settings/io/iosteprules.h"
#include "settings/io/iowidget.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"

namespace {
// A record with `steps` steps, every trigger and cut mode 0 and no owners.
SysParam Record(int steps)
{
    SysParam record;
    record.slot[Slot::MultiSteps] = steps;
    for (int i = 0; i < 10; ++i) {
        record.slot[Slot::MultiOutputStep0 + i] = -1;
        record.slot[Slot::MultiStepTrigger0 + i] = 0;
        record.slot[Slot::MultiStepCutMode0 + i] = 0;
    }
    return record;
}

// "s:c" availability over the shown steps and columns: '1' available, '0' not, rows joined by '|'.
QString Availability(const IoStepRules &rules)
{
    QStringList rows;
    for (int s = 0; s < rules.StepCount(); ++s) {
        QString row;
        for (int c = 0; c < rules.StepCount(); ++c)
            row += rules.Available(s, c) ? '1' : '0';
        rows << row;
    }
    return rows.join('|');
}
}  // namespace

class TestIoSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }

    void factoryState()
    {
        SysParam record = Record(2);
        for (int i = 0; i < 10; ++i)
            record.slot[Slot::MultiOutputStep0 + i] = 0;
        IoStepRules rules;
        rules.Load(record);
        QVERIFY(rules.Checked(0, 0) && rules.Checked(0, 1));
        QCOMPARE(Availability(rules), QString("11|00"));
        SysParam out = Record(5);
        QVERIFY(rules.Store(out));
        // Confirming unchanged writes back what was stored, the hidden columns' owners included.
        for (int slot = Slot::MultiSteps; slot < Slot::MultiStepCutMode0 + 10; ++slot)
            QCOMPARE(out.slot[slot], record.slot[slot]);
        // Raising the count hands the stored columns to their step again.
        rules.SetStepCount(4);
        QVERIFY(rules.Checked(0, 2) && rules.Checked(0, 3));
        QCOMPARE(Availability(rules), QString("1111|0000|0000|0000"));
    }

    void assignment_data()
    {
        QTest::addColumn<QList<int>>("clicks");  // step, column, checked, ...
        QTest::addColumn<QString>("availability");
        QTest::addColumn<QList<int>>("owners");  // columns 0..3
        QTest::newRow("column 2 of step 1") << QList<int>{1, 2, 1} << "1100|1111|0001|0001"
                                            << QList<int>{-1, -1, 1, -1};
        QTest::newRow("checked then unchecked") << QList<int>{1, 2, 1, 1, 2, 0} << "1111|1111|1111|1111"
                                                << QList<int>{-1, -1, -1, -1};
        QTest::newRow("unchecking keeps what another box excludes")
            << QList<int>{1, 2, 1, 2, 3, 1, 1, 2, 0} << "1110|1110|1111|0000" << QList<int>{-1, -1, -1, 2};
        QTest::newRow("a step may own several columns")
            << QList<int>{0, 0, 1, 0, 1, 1, 3, 3, 1} << "1110|0010|0010|0011" << QList<int>{0, 0, -1, 3};
        QTest::newRow("an excluded box cannot be checked")
            << QList<int>{1, 2, 1, 0, 3, 1} << "1100|1111|0001|0001" << QList<int>{-1, -1, 1, -1};
    }
    void assignment()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, availability);
        QFETCH(QList<int>, owners);
        IoStepRules rules;
        rules.Load(Record(4));
        for (int i = 0; i + 2 < clicks.size(); i += 3)
            rules.Click(clicks[i], clicks[i + 1], clicks[i + 2] != 0);
        QCOMPARE(Availability(rules), availability);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(rules.Owner(c), owners[c]);
    }

    void triggerCascade()
    {
        SysParam record = Record(5);
        for (int i = 0; i < 5; ++i)
            record.slot[Slot::MultiStepTrigger0 + i] = i == 4 ? 4 : 1;
        IoStepRules rules;
        rules.Load(record);
        rules.ChangeTrigger(0, 3);
        QCOMPARE(rules.Trigger(1), 3);
        QCOMPARE(rules.Trigger(2), 3);
        QCOMPARE(rules.Trigger(3), 3);
        QCOMPARE(rules.Trigger(4), 4);
        QCOMPARE(rules.Offset(1), 3);
        QCOMPARE(rules.Offset(4), 3);
    }

    void lowerStepCount()
    {
        SysParam record = Record(5);
        const int triggers[5] = {0, 2, 3, 4, 4};
        const int owners[5] = {0, 1, 3, 2, 4};
        for (int i = 0; i < 5; ++i) {
            record.slot[Slot::MultiStepTrigger0 + i] = triggers[i];
            record.slot[Slot::MultiOutputStep0 + i] = owners[i];
        }
        IoStepRules rules;
        rules.Load(record);
        rules.SetStepCount(3);
        QCOMPARE(rules.Trigger(0), 0);
        QCOMPARE(rules.Trigger(1), 2);
        QCOMPARE(rules.Trigger(2), 2);
        QCOMPARE(rules.Owner(0), 0);
        QCOMPARE(rules.Owner(1), 1);
        QCOMPARE(rules.Owner(2), -1);  // owned by step 3
        QCOMPARE(rules.Owner(3), -1);  // hidden column
        QCOMPARE(rules.Owner(4), -1);
    }

    // A count put back to 2 by the range check leaves owners of hidden steps on shown columns: those
    // columns are free, and a last column only a hidden step owns is no owner; hidden columns keep theirs.
    void hiddenStepOwnsShownColumn()
    {
        SysParam record = Record(2);
        record.slot[Slot::MultiOutputStep0 + 1] = 5;
        record.slot[Slot::MultiOutputStep0 + 2] = 5;
        IoStepRules rules;
        rules.Load(record);
        QCOMPARE(rules.Owner(1), -1);
        QCOMPARE(rules.Owner(2), 5);
        QCOMPARE(Availability(rules), QString("11|11"));
        SysParam out = Record(2);
        QVERIFY(!rules.Store(out));
        rules.Click(1, 1, true);
        QVERIFY(rules.Store(out));
        QCOMPARE(out.slot[Slot::MultiOutputStep0 + 1], 1);
        QCOMPARE(out.slot[Slot::MultiOutputStep0 + 2], 5);
    }

    void resetThenConfirmRefused()
    {
        SysParam record = Record(3);
        record.slot[Slot::MultiOutputStep0 + 2] = 1;
        IoStepRules rules;
        rules.Load(record);
        rules.Reset();
        for (int c = 0; c < 8; ++c)
            QCOMPARE(rules.Owner(c), -1);
        SysParam out = Record(7);
        QVERIFY(!rules.Store(out));
        QCOMPARE(out.slot[Slot::MultiSteps], 7);
    }

    void screenWritesWorkingRecord()
    {
        SysParam live = Record(4);
        SysParam work = live;
        SysParamLive = &live;
        SysParamEdit = &work;
        IOWidget screen(nullptr);
        QCOMPARE(screen.StepCountList()->currentIndex(), 2);
        QVERIFY(screen.Row(3)->isVisibleTo(&screen) && !screen.Row(4)->isVisibleTo(&screen));
        {
            ModalAnswer answer(ModalAnswer::Close);
            screen.findChild<QPushButton *>("ioConfirm")->click();
            QCOMPARE(answer.answered(), 1);
            QCOMPARE(answer.texts().value(0), TextRow(512));
        }
        screen.Row(1)->Box(2)->click();
        QVERIFY(!screen.Row(0)->Box(2)->isCheckable());
        QVERIFY(screen.Row(0)->Box(1)->isCheckable());
        screen.Row(3)->Box(3)->click();
        screen.Row(2)->CutList()->setCurrentIndex(2);
        screen.Row(0)->TriggerList()->setCurrentIndex(2);
        QCOMPARE(screen.Row(1)->TriggerList()->itemData(0).toInt(), 2);
        screen.show();
        SaveScreenshot(&screen, "io_detection_steps");
        screen.findChild<QPushButton *>("ioConfirm")->click();
        QVERIFY(screen.isHidden());
        QCOMPARE(work.slot[Slot::MultiOutputStep0 + 2], 1);
        QCOMPARE(work.slot[Slot::MultiOutputStep0 + 3], 3);
        QCOMPARE(work.slot[Slot::MultiStepCutMode0 + 2], 2);
        QCOMPARE(work.slot[Slot::MultiStepTrigger0 + 0], 2);
        QCOMPARE(work.slot[Slot::MultiStepTrigger0 + 3], 2);
        QCOMPARE(live.slot[Slot::MultiOutputStep0 + 3], -1);
        SysParamLive = nullptr;
        SysParamEdit = nullptr;
    }
};

QTEST_MAIN(TestIoSteps)
#include "tst_iosteps.moc"

// Settings wizard decisions: the lowered access level, the normalised switches, the algorithm refusal,
// an unchanged record, the declined pushes, the confirmed follow-ups and restart notes, the next camera
// and the one-key exposure read-back.
#include <QJsonObject>
#include <QtTest>

#include "core/params/sysparam.h"
#include "settings/wizard/wizardapply.h"
#include "settings/wizard/wizardcameratuning.h"

using Push = WizardApply::Push;
using FollowUp = WizardApply::FollowUp;
using Work = WizardApply::Work;
using Setting = WizardApply::Setting;
Q_DECLARE_METATYPE(QList<FollowUp>)

class TestWizardDecisions : public QObject
{
    Q_OBJECT
private slots:
    void accessLevel()
    {
        SysParam live;
        live.slot[Slot::PasswordOn] = 1;
        QCOMPARE(WizardApply::LoweredAccessLevel(2, live), 1);
        QCOMPARE(WizardApply::LoweredAccessLevel(1, live), 1);
        live.slot[Slot::PasswordOn] = 0;
        QCOMPARE(WizardApply::LoweredAccessLevel(2, live), 0);
        QCOMPARE(WizardApply::LoweredAccessLevel(0, live), 0);
    }

    void normaliseAndRefuse()
    {
        SysParam work;
        for (int slot : {165, 166, 210, 211, 212, 213, 214})
            work.slot[slot] = 0;
        QVERIFY(WizardApply::AlgorithmsOff(work));
        work.slot[Slot::AutoWideDynamic] = 2;
        work.slot[Slot::WhiteSpotCheckOn] = 1;
        work.slot[Slot::ShowDetails] = 0;
        WizardApply::Normalise(work);
        QCOMPARE(work.slot[Slot::AutoWideDynamic], 1);
        QCOMPARE(work.slot[Slot::ShowDetails], 1);
        QVERIFY(!WizardApply::AlgorithmsOff(work));
    }

    void unchangedRecordIsEqual()
    {
        SysParam live;
        SysParam work = live;
        QVERIFY(WizardApply::Equal(live, work));
        work.slot[Slot::FilterSize] += 1;
        QVERIFY(!WizardApply::Equal(live, work));
    }

    void declinedPushes()
    {
        SysParam live;
        SysParam work = live;
        work.slot[Slot::Exposure0 + 1] = live.slot[Slot::Exposure0 + 1] + 5;
        work.slot[Slot::AutoWideDynamic] = 2;
        work.slot[Slot::Gamma0 + 3] = 99;  // camera not in use
        const QList<Push> pushes = WizardApply::DeclinedPushes(live, work, 2);
        const QList<Push> expected = {{0, Setting::AutoWdr}, {1, Setting::Exposure}, {1, Setting::AutoWdr}};
        QCOMPARE(pushes, expected);
    }

    void followUps_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<FollowUp>>("work");
        QTest::addColumn<QList<int>>("notes");
        // Two cameras, position 1 enabled only.
        QTest::newRow("frame rate") << int(Slot::FrameRateIndex) << 20 << QList<FollowUp>{{Work::FrameRate, -1, -1}}
                                    << QList<int>{};
        QTest::newRow("external trigger")
            << int(Slot::ExternalTrigger) << 1
            << QList<FollowUp>{{Work::TriggerModeOff, 0, -1}, {Work::TriggerModeOff, 1, -1}} << QList<int>{};
        QTest::newRow("maximum offset")
            << int(Slot::LocatorMaxOffset) << 100
            << QList<FollowUp>{{Work::InitLocate, 0, 1}, {Work::InitRegister, 0, 1}, {Work::InitLocate, 1, 1},
                               {Work::InitRegister, 1, 1}}
            << QList<int>{};
        QTest::newRow("difference factor") << int(Slot::DefectFactor) << 3
                                           << QList<FollowUp>{{Work::Train, 0, 1}, {Work::Train, 1, 1}}
                                           << QList<int>{};
        QTest::newRow("product detection with cavity following")
            << int(Slot::ProductDetection) << 1
            << QList<FollowUp>{{Work::CopyCavity, 0, -1}, {Work::InitLocate, 0, 1}, {Work::Train, 0, 1},
                               {Work::CopyCavity, 1, -1}, {Work::InitLocate, 1, 1}, {Work::Train, 1, 1}}
            << QList<int>{};
        QTest::newRow("lens switch alone") << int(Slot::LensOptimisationOff) << 1 << QList<FollowUp>{}
                                           << QList<int>{309};
        QTest::newRow("template count") << int(Slot::TemplatesKept) << 20 << QList<FollowUp>{} << QList<int>{276};
    }
    void followUps()
    {
        QFETCH(int, slot);
        QFETCH(int, value);
        QFETCH(QList<FollowUp>, work);
        QFETCH(QList<int>, notes);
        SysParam old;
        old.slot[Slot::PositionEnabled0] = 0;
        old.slot[Slot::PositionEnabled0 + 1] = 1;
        old.slot[Slot::IoMode] = 0;
        old.slot[Slot::ProductDetection] = 0;
        old.slot[Slot::CavityUsesProductParams] = 1;
        SysParam now = old;
        now.slot[slot] = value;
        QCOMPARE(WizardApply::FollowUps(old, now, 2, 2), work);
        QCOMPARE(WizardApply::RestartNotes(old, now), notes);
    }

    void restartNotesInOrder()
    {
        SysParam old;
        SysParam now = old;
        now.slot[Slot::FrameRateIndex] += 1;
        now.slot[Slot::TemplatesKept] += 1;
        now.slot[Slot::SerialPortIndex] += 1;
        QCOMPARE(WizardApply::RestartNotes(old, now), (QList<int>{276, 309}));
        QCOMPARE(WizardApply::FollowUps(old, now, 1, 2).value(0).work, Work::FrameRate);
    }

    void nextCamera()
    {
        QCOMPARE(WizardCameraTuning::NextCamera(0, 1), 0);
        int c = 0;
        for (int i = 0; i < 3; ++i)
            c = WizardCameraTuning::NextCamera(c, 3);
        QCOMPARE(c, 0);
        QCOMPARE(WizardCameraTuning::NextCamera(1, 3), 2);
    }

    void readBack_data()
    {
        QTest::addColumn<QJsonObject>("settled");
        QTest::addColumn<int>("exposure");
        QTest::addColumn<int>("gain");
        QTest::newRow("12.5 ms and gain 20") << QJsonObject{{"ExposureTime", 12500.0}, {"Gain", 20}} << 12 << 20;
        QTest::newRow("no automatic exposure: unchanged") << QJsonObject{} << 30 << 32;
        QTest::newRow("beyond the fields: clamped")
            << QJsonObject{{"ExposureTime", 500000.0}, {"Gain", 90}} << 100 << 64;
        QTest::newRow("gain not a number") << QJsonObject{{"Gain", "x"}} << 30 << 0;
    }
    void readBack()
    {
        QFETCH(QJsonObject, settled);
        QFETCH(int, exposure);
        QFETCH(int, gain);
        SysParam work;
        work.slot[Slot::Exposure0 + 1] = 30;
        work.slot[Slot::Gain0 + 1] = 32;
        WizardCameraTuning::ReadBack(settled, work, 1);
        QCOMPARE(work.slot[Slot::Exposure0 + 1], exposure);
        QCOMPARE(work.slot[Slot::Gain0 + 1], gain);
    }
};

QTEST_MAIN(TestWizardDecisions)
#include "tst_wizarddecisions.moc"

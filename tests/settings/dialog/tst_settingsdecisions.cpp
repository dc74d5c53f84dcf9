// The settings apply's decisions without a screen: the change line, the refusals, the derived slots, the
// push-backs and restart notes, the camera order rule, the password change and the log viewer's days.
#include <QtTest>
#include <QSqlDatabase>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "plant/operatorlog.h"
#include "settings/dialog/cameraorderrule.h"
#include "settings/maintenance/passwordchange.h"
#include "settings/dialog/recorddays.h"
#include "settings/dialog/settingsapply.h"
#include "settings/dialog/settingschangeline.h"
#include "testworkdir.h"

namespace {
// A record that passes both checks: defect detection and camera 1 on.
SysParam Usable()
{
    SysParam r;
    // The change line tests start `before` and `after` from this same record, so the slots a test
    // then sets are the only differences between the two.
    r.slot[Slot::DefectCheckOn] = 1;
    r.slot[Slot::CameraEnabled0] = 1;
    return r;
}
}  // namespace

// Qt Test runs each private slot as a test, and one with a `_data` twin once per row of that twin.
// The tests build their own records, so what they share is the text table and the global
// `LanguageIndex`.
class TestSettingsDecisions : public QObject
{
    Q_OBJECT
private slots:
    // Filled once before the first test, since the tests compare against rows read with `TextRow`.
    void initTestCase() { FillTextTable(); }
    // Runs before every test and every data row, so a row that switched to English or Japanese
    // can't leak its language into the next one.
    void init() { LanguageIndex = 0; }

    void changeLineExample()
    {
        SysParam before = Usable(), after = Usable();
        // A value and a switch are worded differently: slot 72 is named with its old and new
        // number, 30 and 45, while slot 118 going from 0 to 1 reads as enabled, without numbers.
        before.slot[72] = 30;
        after.slot[72] = 45;
        before.slot[118] = 0;
        after.slot[118] = 1;
        QCOMPARE(SettingsChangeLine::Build(before, after), QStringLiteral("修改了系统参数，成品延时从30改为45，半自动 改为启用"));
    }

    // A thermal camera's measuring range lives in its contrast slot: named as the range for that camera,
    // as the truth for any other, in every language.
    void changeLineNamesAThermalCamerasRange_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("thermal");  // the thermal cameras, 0 = camera 1
        QTest::addColumn<QString>("line");
        // The rows share the same two edits, camera 1 from 0 to 2 and camera 2 from 100 to 120.
        // Only the name of the quantity may change with the thermal list, never the numbers or the
        // camera order.
        QTest::newRow("camera 1 thermal") << 0 << QList<int>{0} << "修改了系统参数，1号相机温度范围从0改为2，2号相机真实度从100改为120";
        QTest::newRow("camera 2 thermal, in English")
            << 1 << QList<int>{1}
            << "Modify the system parameters, the truth of camera 1 is changed from 0 to 2, the temperature range "
               "of camera 2 is changed from 100 to 120";
        QTest::newRow("none thermal") << 0 << QList<int>() << "修改了系统参数，1号相机真实度从0改为2，2号相机真实度从100改为120";
        QTest::newRow("both thermal, in Japanese")
            << 3 << QList<int>{0, 1}
            << "システムパラメータを変更しました、1号カメラの温度範囲を0から2に変更、2号カメラの温度範囲を100から120に変更";
    }
    void changeLineNamesAThermalCamerasRange()
    {
        QFETCH(int, language);
        QFETCH(QList<int>, thermal);
        QFETCH(QString, line);
        LanguageIndex = language;
        SysParam before = Usable(), after = Usable();
        before.slot[Slot::Contrast0] = 0;
        after.slot[Slot::Contrast0] = 2;
        before.slot[Slot::Contrast0 + 1] = 100;
        after.slot[Slot::Contrast0 + 1] = 120;
        // The callback is asked with the camera's index from 0, while the text counts from 1:
        // index 1 in `thermal` gives the range wording for camera 2.
        QCOMPARE(SettingsChangeLine::Build(before, after, [&thermal](int c) { return thermal.contains(c); }), line);
    }

    void changeLineHeadingAlone()
    {
        SysParam before = Usable(), after = Usable();
        // This slot belongs to camera 3. The records do differ, yet the line must be row 235 and
        // nothing after it.
        after.slot[Slot::MirrorHorizontal0 + 2] = 1;  // edited but never named
        QCOMPARE(SettingsChangeLine::Build(before, after), TextRow(235));
    }

    void changeLinePasswordNeverWritten()
    {
        LanguageIndex = 1;
        SysParam before = Usable(), after = Usable();
        SetOperatorPassword(after, QStringLiteral("4711"));
        const QString line = SettingsChangeLine::Build(before, after);
        QVERIFY(line.endsWith(QStringLiteral(", the password has been modified")));
        QVERIFY(!line.contains(QStringLiteral("4711")));
        // Equality with the two rows rules out more than the clear text: the stored hash can't
        // appear in the line either.
        QCOMPARE(line, TextRow(235) + TextRow(249));
    }

    void changeLineMotionCorrectionAndOrder()
    {
        SysParam before = Usable(), after = Usable();
        // In this slot 0 already counts as on: going from -1 to 0 must read as enabled, unlike
        // slot 118, where on is 1.
        before.slot[129] = -1;
        after.slot[129] = 0;
        // Camera 8 is beyond any camera in use and still named; the frame rate follows the cameras.
        after.slot[Slot::Gain0 + 7] = 12;
        // The line shows the index itself, 0 to 3, not a frame rate looked up from it.
        after.slot[Slot::FrameRateIndex] = 3;
        after.slot[Slot::StopForbidsClose] = 1;
        const QString line = SettingsChangeLine::Build(before, after);
        const int motion = line.indexOf(QStringLiteral("，运动矫正 改为启用"));
        const int gain = line.indexOf(QStringLiteral("，8号相机增益从0改为12"));
        const int speed = line.indexOf(TextRow(245).arg(TextRow(244), QStringLiteral("0"), QStringLiteral("3")));
        const int clamp = line.indexOf(TextRow(240).arg(TextRow(179)) + TextRow(252));
        // `indexOf` gives -1 for a missing part, so this chain proves both that each part is
        // present and that they come in this order.
        QVERIFY(motion > 0);
        QVERIFY(gain > motion);
        QVERIFY(speed > gain);
        QVERIFY(clamp > speed);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("algorithm");
        QTest::addColumn<int>("enabledCamera");
        QTest::addColumn<int>("expected");
        QTest::newRow("usable") << true << 0 << int(SettingsApply::Refusal::None);
        // Both checks fail here; the missing algorithm must be the one reported.
        QTest::newRow("no algorithm comes first") << false << -1 << int(SettingsApply::Refusal::NoAlgorithm);
        QTest::newRow("no camera") << true << -1 << int(SettingsApply::Refusal::NoCamera);
        // The check is given two cameras in use, indexes 0 and 1, so an enable flag at index 5
        // doesn't count.
        QTest::newRow("camera beyond those in use") << true << 5 << int(SettingsApply::Refusal::NoCamera);
    }
    void refusals()
    {
        QFETCH(bool, algorithm);
        QFETCH(int, enabledCamera);
        QFETCH(int, expected);
        SysParam live, edit;
        // The temperature alarm alone is enough as an algorithm; defect detection stays off in
        // this record.
        edit.slot[Slot::TemperatureAlarmCheckOn] = algorithm ? 1 : 0;
        // With `enabledCamera` at -1 no index matches and every camera is off.
        for (int c = 0; c < MaxCameras; ++c)
            edit.slot[Slot::CameraEnabled0 + c] = c == enabledCamera ? 1 : 0;
        QCOMPARE(int(SettingsApply(live, edit, 2).Check()), expected);
    }

    void derivedSlots_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("semi");
        QTest::addColumn<QList<int>>("expected");  // 119, 120, 121, 122, 81, 82
        QTest::addColumn<int>("side");
        // The two 9s are the values set beforehand: standard mode must leave slots 121 and 122 as
        // they were. The result is -1, as it is for the "both" rows.
        QTest::newRow("standard") << 0 << 0 << 1 << QList<int>{1, 1, 9, 9, 0, 2} << -1;
        // Left sets 119 and 120 and clears 121 and 122, and right does the reverse. The returned
        // number runs opposite to the sub mode: 1 for sub mode 0, 0 for sub mode 1.
        QTest::newRow("two-colour left") << 1 << 0 << 0 << QList<int>{1, 1, 0, 0, 0, 2} << 1;
        QTest::newRow("two-colour right") << 1 << 1 << 0 << QList<int>{0, 0, 1, 1, 0, 3} << 0;
        QTest::newRow("two-colour both") << 1 << 2 << 0 << QList<int>{1, 1, 1, 1, 0, 255} << -1;
        QTest::newRow("turntable left") << 2 << 0 << 0 << QList<int>{1, 1, 0, 0, 0, 0} << 1;
        // Compare with the left row: slots 81 and 82 go from 0, 0 to 3, 2 for the right side with
        // semi-automatic on.
        QTest::newRow("turntable right semi") << 2 << 1 << 1 << QList<int>{0, 0, 1, 1, 3, 2} << 0;
        QTest::newRow("turntable both") << 2 << 2 << 0 << QList<int>{1, 1, 1, 1, 255, 255} << -1;
    }
    void derivedSlots()
    {
        QFETCH(int, mode);
        QFETCH(int, sub);
        QFETCH(int, semi);
        QFETCH(QList<int>, expected);
        QFETCH(int, side);
        SysParam r;
        r.slot[Slot::IoModeChosen] = mode;
        // A start value none of the modes uses, so the check below fails if the chosen mode isn't
        // copied over, even for mode 0.
        r.slot[Slot::IoMode] = 7;
        r.slot[Slot::IoSubMode] = sub;
        r.slot[Slot::SemiAuto] = semi;
        r.slot[Slot::ProductDetection] = 1;
        r.slot[121] = r.slot[122] = 9;
        QCOMPARE(SettingsApply::DeriveSlots(r), side);
        QCOMPARE(r.slot[Slot::IoMode], mode);
        // The same value is expected in every mode.
        QCOMPARE(r.slot[305], 4);
        QCOMPARE((QList<int>{r.slot[119], r.slot[120], r.slot[121], r.slot[122], r.slot[81], r.slot[82]}), expected);
    }

    void standardModeOutputLevels()
    {
        SysParam r;
        r.slot[Slot::ProductNgEjectorPulse] = 1;
        SettingsApply::DeriveSlots(r);
        QCOMPARE((QList<int>{r.slot[113], r.slot[114], r.slot[115]}), (QList<int>{0, 0, 0}));
        // The same record goes through again, so the second pass must overwrite the zeros left by
        // the first. The levels are the inverse of the pulse setting.
        r.slot[Slot::ProductNgEjectorPulse] = 0;
        SettingsApply::DeriveSlots(r);
        QCOMPARE((QList<int>{r.slot[113], r.slot[114], r.slot[115]}), (QList<int>{1, 1, 1}));
    }

    void pushBacksAndEquality()
    {
        SysParam live = Usable(), edit = Usable();
        QVERIFY(SettingsApply(live, edit, 2).RecordsEqual());
        edit.slot[Slot::Exposure0 + 1] = 40;
        edit.slot[Slot::MirrorVertical0 + 1] = 1;
        const SettingsApply apply(live, edit, 2);
        QVERIFY(!apply.RecordsEqual());
        // Only camera 2 was edited, so camera 1 gets nothing pushed; camera 2 gets both flags
        // combined in one value.
        QCOMPARE(apply.PushBacks(0), 0);
        QCOMPARE(apply.PushBacks(1), SettingsApply::PushExposure | SettingsApply::PushMirror);
        SysParam pw = Usable();
        SetOperatorPassword(pw, QStringLiteral("1"));
        // The slots are identical here. A changed password alone must make the records unequal, or
        // a comparison of slots only would miss it.
        QVERIFY(!SettingsApply(live, pw, 2).RecordsEqual());
    }

    void restartNotesInOrder()
    {
        SysParam live = Usable(), edit = Usable();
        edit.slot[Slot::TemplatesKept] = 7;
        edit.slot[Slot::SerialPortIndex] = 3;
        QCOMPARE(SettingsApply(live, edit, 2).RestartNoteRows(), (QList<int>{276, 309}));
        // Back to no differences, so the colour mode is the only cause of the next note.
        edit = live;
        // Camera 7 is beyond the two in use and its colour mode still asks for the restart note.
        edit.slot[Slot::ColourMode0 + 6] = 1;
        QCOMPARE(SettingsApply(live, edit, 2).RestartNoteRows(), QList<int>{309});
    }

    void cameraOrder_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("duplicate");
        QTest::newRow("identity") << QList<int>{0, 1, 2} << -1;
        QTest::newRow("swapped") << QList<int>{1, 0} << -1;
        // The result is the repeated camera index, not its place in the list: 0 stands at places 1
        // and 2, and 0 is returned.
        QTest::newRow("NO.2 NO.1 NO.1") << QList<int>{1, 0, 0} << 0;
        // Both 2 and 1 repeat; the 2s meet at place 2, before the 1s do at place 3.
        QTest::newRow("first pair wins") << QList<int>{2, 1, 2, 1} << 2;
    }
    void cameraOrder()
    {
        QFETCH(QList<int>, order);
        QFETCH(int, duplicate);
        // Unused entries stay 0, which is a real camera index. For the order 1, 0 a check running
        // past the given size would report a false duplicate of 0.
        unsigned int table[MaxCameras] = {};
        for (int i = 0; i < order.size(); ++i)
            table[i] = unsigned(order[i]);
        QCOMPARE(CameraOrderRule::FirstDuplicate(table, order.size()), duplicate);
    }

    void passwordChange()
    {
        SysParam live;
        SetOperatorPassword(live, QStringLiteral("1234"));
        // The new password is empty and also differs from its repeat; empty is reported first.
        QCOMPARE(PasswordChange::Check(live, "1234", "", "5"), PasswordChange::Empty);
        QCOMPARE(PasswordChange::Check(live, "1234", "5", "6"), PasswordChange::Mismatch);
        QCOMPARE(PasswordChange::Check(live, "9999", "5", "5"), PasswordChange::WrongOld);
        QCOMPARE(PasswordChange::Check(live, "1234", "5", "5"), PasswordChange::Ok);
        const QString forty = QString(40, QLatin1Char('7'));
        SysParam edit;
        PasswordChange::Store(edit, forty);
        // Storing keeps the first 32 characters, but checking doesn't shorten what is typed: the
        // 32 sevens match and the full 40 are refused.
        QVERIFY(CheckOperatorPassword(edit, forty.left(32)));
        QVERIFY(!CheckOperatorPassword(edit, forty));
        // Kept as a salted hash, not in the clear.
        QVERIFY(IsPasswordHash(edit.password()));
    }

    void recordDays()
    {
        TestWorkDir dir;
        QVERIFY(QDir().mkpath(QStringLiteral("RECORD")));
        QVERIFY(OperatorLog::CreateLogFile(QStringLiteral("RECORD/2026-01-05.db")));
        QVERIFY(OperatorLog::CreateLogFile(QStringLiteral("RECORD/2026-01-07.db")));
        QVERIFY(dir.writeFile(QStringLiteral("RECORD/notes.txt"), "x"));
        // A directory with the right ending and a text file are both in place to be left out of
        // the list.
        QVERIFY(QDir().mkpath(QStringLiteral("RECORD/folder.db")));
        // The day passed in heads the list though it has no file, then the days with files follow,
        // newest first.
        QCOMPARE(RecordDays::List(QStringLiteral("./RECORD"), QDate(2026, 1, 9)),
                 (QStringList{"2026-01-09", "2026-01-07", "2026-01-05"}));
        QCOMPARE(RecordDays::List(QStringLiteral("./missing"), QDate(2026, 1, 9)), QStringList{"2026-01-09"});
        // This path leads to a day file that exists, so the empty result comes from the form of
        // the name. The next check uses a well-formed day that has no file.
        QVERIFY(RecordDays::DayFile(QStringLiteral("./RECORD"), QStringLiteral("../RECORD/2026-01-05")).isEmpty());
        QVERIFY(RecordDays::DayFile(QStringLiteral("./RECORD"), QStringLiteral("2026-02-01")).isEmpty());
    }

    void damagedDayFileIsAnErrorNotAFile()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile(QStringLiteral("RECORD/2026-01-05.db"), "not a database at all"));
        QString error;
        const QString file = RecordDays::DayFile(QStringLiteral("./RECORD"), QStringLiteral("2026-01-05"));
        QVERIFY(!RecordDays::OpenReadOnly(QStringLiteral("probe"), file, &error));
        QVERIFY(!error.isEmpty());
        // A missing day is never created.
        QVERIFY(!RecordDays::OpenReadOnly(QStringLiteral("probe"), dir.filePath("RECORD/2026-03-01.db"), &error));
        // SQLite creates a missing file on an ordinary open, so the failed return alone wouldn't
        // prove that nothing was written.
        QVERIFY(!QFile::exists(QStringLiteral("RECORD/2026-03-01.db")));
        // The connection is registered under its name for the whole process, so it is dropped once
        // the test is done with it.
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    }
};

QTEST_MAIN(TestSettingsDecisions)
#include "tst_settingsdecisions.moc"

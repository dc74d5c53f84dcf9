// Re-check and skip of the NG mould: which cameras run again, the picture states, the outputs that hold
// the machine switched on before the re-detection (only the verdict releases them), the camera shown
// afterwards, and the skip with its access, safety-door and OK-camera refusals.
#include <memory>

#include <QtTest>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeeditorhost.h"
#include "plant/mouldrecheck.h"
#include "vision/record/cammerdata.h"

namespace {
// Builds an NG mould ready for a re-check. The constructor rewrites the globals CameraCount,
// DetectCount and the safety-door flag, so a value left by an earlier test does not carry over.
// The host only borrows the camera pointers that data owns; data is declared before host, so the
// cameras outlive it on destruction.
struct Mould
{
    explicit Mould(int cameras)
    {
        CameraCount = cameras;
        DetectCount = 4;
        param.slot[Slot::IoMode] = 0;
        for (int p = 0; p < 4; ++p)
            param.slot[Slot::PositionEnabled0 + p] = 1;
        for (int c = 0; c < cameras; ++c) {
            data.emplace_back(std::make_unique<CammerData>(c, 16, 16, false, 4, 2));
            host.cameras << data.back().get();
        }
        // The door counts as opened and the last verdict as NG, so a skip is refused only where a
        // test spoils one of its conditions.
        StatusFlags[StatusFlag::SafetyDoorOpened] = 1;
        host.viewMode = 2;
        host.lastVerdictNg = true;
    }
    void SetNg(int camera) { data[camera]->overallOk = false; }
    SysParam param;
    std::vector<std::unique_ptr<CammerData>> data;
    FakeEditorHost host;
};

// Builds the operator's side of the dialogs. The lambdas keep the two list pointers, so the lists
// must outlive the returned Ui; a null list means the text is dropped. The password is accepted
// here, and skipRefusals replaces that answer.
MouldReCheck::Ui Answers(bool confirm, QStringList *warnings = nullptr, QStringList *questions = nullptr)
{
    MouldReCheck::Ui ui;
    ui.password = [] { return true; };
    ui.warn = [warnings](const QString &t) { if (warnings) *warnings << t; };
    ui.confirm = [confirm, questions](const QString &t) {
        // The question is noted before the answer is given, so a declined one is recorded too.
        if (questions)
            *questions << t;
        return confirm;
    };
    return ui;
}
}  // namespace

class TestMouldReCheck : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before any data function, which skipRefusals_data relies on because it
    // calls TextRow while building its rows.
    void initTestCase() { FillTextTable(); }
    void init() { LanguageIndex = 0; }

    void kindAndHoldingOutputs_data()
    {
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<int>("position");
        // -1 leaves every parameter slot at its default; any other value is the one slot set to 1.
        QTest::addColumn<int>("setSlot");
        // Expected bits: 1 blocks the mould close, 2 blocks the ejector, 0 holds nothing. Position
        // 0 in IO mode 0 is a product and gives 2, while position 1 is a cavity and gives 1.
        QTest::addColumn<int>("outputs");
        QTest::newRow("IO mode 1, right cavity: close blocked") << 1 << 3 << -1 << 1;
        QTest::newRow("IO mode 1, right cavity, alarm cuts close") << 1 << 3 << int(Slot::AlarmCutsClose) << 0;
        QTest::newRow("IO mode 0, cavity") << 0 << 1 << -1 << 1;
        QTest::newRow("IO mode 0, product: ejector blocked") << 0 << 0 << -1 << 2;
        QTest::newRow("product, NG ejector pulse") << 0 << 0 << int(Slot::ProductNgEjectorPulse) << 0;
        QTest::newRow("product does not drive the ejector") << 0 << 0 << int(Slot::ProductNoEjector) << 0;
        QTest::newRow("product, alarm cuts ejector") << 0 << 0 << int(Slot::AlarmCutsEjector) << 0;
        QTest::newRow("IO mode 2, left product") << 2 << 2 << -1 << 2;
    }
    void kindAndHoldingOutputs()
    {
        QFETCH(int, ioMode);
        QFETCH(int, position);
        QFETCH(int, setSlot);
        QFETCH(int, outputs);
        SysParam param;
        if (setSlot >= 0)
            param.slot[setSlot] = 1;
        QCOMPARE(MouldReCheck::HoldingOutputs(MouldReCheck::Kind(position, ioMode), param), outputs);
    }

    // Mould close blocked and published before the cameras run again; after the verdict the re-check
    // switches nothing, whatever the verdict (releasing is the verdict's own).
    void machineHeldBeforeTheReDetection_data()
    {
        QTest::addColumn<bool>("okAfter");
        QTest::addColumn<QStringList>("calls");
        // Both rows share this list, so a passing mould and one still NG must give the same calls.
        // "output" and "publish" have to stand before the first "run", and nothing may follow
        // "verdict 1".
        const QStringList calls{"reset", "output 0 1", "publish", "run 0 1", "run 1 1", "verdict 1"};
        QTest::newRow("passes") << true << calls;
        QTest::newRow("still NG") << false << calls;
    }
    void machineHeldBeforeTheReDetection()
    {
        QFETCH(bool, okAfter);
        QFETCH(QStringList, calls);
        Mould m(2);
        m.host.cyclePosition = 1;
        m.host.selectedCamera = 2;
        m.SetNg(0);
        m.host.pictureState[0][1] = 3;
        // Stands in for the detection result: in the first row each camera turns OK as it runs, in
        // the second camera 0 keeps the NG set above.
        m.host.onRun = [&](int c, int) {
            if (okAfter)
                m.data[c]->overallOk = true;
        };
        MouldReCheck::Run(m.host, m.host, m.param, true);
        QCOMPARE(m.host.calls, calls);
        // One bit per camera that runs again: cameras 0 and 1 give 1 + 2 = 3.
        QCOMPARE(m.host.cameraMask[1], 3);
        QCOMPARE(m.host.pictureState[0][1], 7);
        // Position 1 in IO mode 0 is the cavity case of the table above, so the published value is
        // 1, the blocked close.
        QCOMPARE(m.host.published, 1);
    }

    void skippedCameraIsLeftOut()
    {
        Mould m(2);
        m.SetNg(0);
        // Skip flags are kept per camera and position; this one covers position 0, the position
        // the run calls below carry.
        m.data[0]->skipFlags[0] = 1;
        m.host.selectedCamera = 2;
        MouldReCheck::Run(m.host, m.host, m.param, true);
        QVERIFY(!m.host.calls.contains("run 0 0"));
        QVERIFY(m.host.calls.contains("run 1 0"));
        // Only bit 1 is set, since camera 0 is left out: 2 instead of 3.
        QCOMPARE(m.host.cameraMask[0], 2);
        // Camera 0 was set NG and did not run, yet the mould passes: a skipped camera has no say
        // in the verdict.
        QVERIFY(!m.host.lastVerdictNg);
        QCOMPARE(m.host.published, 2);
    }

    void showsTheNextNgCamera_data()
    {
        QTest::addColumn<QVector<int>>("ng");
        QTest::addColumn<int>("shown");
        QTest::newRow("0 and 2 NG: 0 stays") << QVector<int>{0, 2} << 0;
        QTest::newRow("only 2 NG: 2") << QVector<int>{2} << 2;
        QTest::newRow("none NG: 0 stays") << QVector<int>{} << 0;
    }
    void showsTheNextNgCamera()
    {
        QFETCH(QVector<int>, ng);
        QFETCH(int, shown);
        Mould m(3);
        m.host.selectedCamera = 0;
        // Each camera gets its result only when it runs. The row "only 2 NG" can therefore pass
        // only if camera 2 ran although camera 0 was selected.
        m.host.onRun = [&](int c, int) { m.data[c]->overallOk = !ng.contains(c); };
        MouldReCheck::Run(m.host, m.host, m.param, true);
        QCOMPARE(m.host.selectedCamera, shown);
        QCOMPARE(m.host.gridLayouts, 1);
    }

    void skipOneCamera()
    {
        Mould m(2);
        m.SetNg(0);
        m.host.selectedCamera = 0;
        m.host.pictureState[0][0] = 3;
        QStringList questions;
        int saves = 0;
        // An accepted skip goes straight on to the re-check, so one call is expected to ask, set
        // the flag, write the record, save once and give a new verdict.
        QVERIFY(MouldReCheck::Skip(m.host, m.host, m.param, Answers(true, nullptr, &questions), [&] { ++saves; }, true));
        // The operator sees cameras counted from 1, so index 0 is asked about as 1. The record
        // text below counts the same way.
        QCOMPARE(questions, QStringList{TextRow(105).arg(1)});
        QCOMPARE(m.data[0]->skipFlags[0], 1);
        QCOMPARE(m.host.pictureState[0][0], 4);
        QCOMPARE(m.host.records, QStringList{"1号相机不检测本模"});
        QCOMPARE(saves, 1);
        QVERIFY(!m.host.calls.contains("run 0 0"));
        QVERIFY(!m.host.lastVerdictNg);
        QCOMPARE(m.host.published, 2);
    }

    void skipAllCamerasRunsNoDetection()
    {
        Mould m(2);
        m.SetNg(0);
        m.SetNg(1);
        // An index equal to the camera count means all cameras: with two cameras, 2 is one past
        // the last.
        m.host.selectedCamera = 2;
        m.host.pictureState[1][0] = 3;
        // The empty save callback must be accepted, as the skip still has to succeed.
        QVERIFY(MouldReCheck::Skip(m.host, m.host, m.param, Answers(true), {}, true));
        // With no camera left to run, there is no detection to hold the machine for, so neither
        // "output" nor "publish" appears, only the reset and the verdict.
        QCOMPARE(m.host.calls, (QStringList{"reset", "verdict 1"}));
        QCOMPARE(m.host.pictureState[1][0], 4);
        QCOMPARE(m.host.records, QStringList{"所有相机都不检测本模"});
    }

    void skipRefusals_data()
    {
        QTest::addColumn<bool>("passwordSlot");
        QTest::addColumn<bool>("passwordOk");
        QTest::addColumn<int>("permission");
        QTest::addColumn<bool>("doorOpened");
        QTest::addColumn<bool>("okCamera");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("warning");
        // Each row spoils exactly one condition and leaves the others in order, so the refusal can
        // come from that condition alone. An empty warning means the skip is refused without a
        // message.
        QTest::newRow("password asked and refused") << true << false << 2 << true << false << true << "";
        QTest::newRow("no access") << false << true << 0 << true << false << true << "";
        QTest::newRow("safety door not opened") << false << true << 2 << false << false << true << TextRow(195);
        QTest::newRow("an OK camera while another is NG") << false << true << 2 << true << true << true << TextRow(107);
        QTest::newRow("declined") << false << true << 2 << true << false << false << "";
    }
    void skipRefusals()
    {
        QFETCH(bool, passwordSlot);
        QFETCH(bool, passwordOk);
        QFETCH(int, permission);
        QFETCH(bool, doorOpened);
        QFETCH(bool, okCamera);
        QFETCH(bool, confirm);
        QFETCH(QString, warning);
        Mould m(2);
        m.SetNg(1);
        // Camera 0 is the selected one. Unless the row tests the OK-camera refusal, it must be NG
        // as well, or that refusal would hide the one under test.
        if (!okCamera)
            m.SetNg(0);
        m.host.selectedCamera = 0;
        m.host.permission = permission;
        m.param.slot[Slot::SkipMouldNeedsPassword] = passwordSlot ? 1 : 0;
        m.param.slot[Slot::AlarmClearNeedsDoor] = 1;
        StatusFlags[StatusFlag::SafetyDoorOpened] = doorOpened ? 1 : 0;
        QStringList warnings;
        MouldReCheck::Ui ui = Answers(confirm, &warnings);
        ui.password = [&] { return passwordOk; };
        QVERIFY(!MouldReCheck::Skip(m.host, m.host, m.param, ui, {}, true));
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        // A refusal must leave no trace: no skip flag, no host call and no record.
        QCOMPARE(m.data[0]->skipFlags[0], 0);
        QVERIFY(m.host.calls.isEmpty());
        QVERIFY(m.host.records.isEmpty());
        // The password takes the place of the access check: with the slot on, the permission is
        // not asked for at all, otherwise exactly once, even when a later condition refuses.
        QCOMPARE(m.host.permissionChecks, passwordSlot ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestMouldReCheck)
#include "tst_mouldrecheck.moc"

// The editor column's operations through its host: the save asks once, writes one line per change and
// trains the camera; a declined save changes nothing but still trains flagged cameras; a failed store is
// shown and logged with the camera and the reason and keeps the edits, of every camera; a template is
// logged only once its file is written.
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QtTest>

#include "cammerfixture.h"
#include "core/params/sysparamslots.h"
#include "core/text/texttable.h"
#include "fakeeditorhost.h"
#include "roieditor/editoractions.h"
#include "roieditor/roieditsave.h"
#include "syntheticimages.h"
#include "testworkdir.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"
#include "vision/record/roirecordedits.h"
#include "vision/record/templatefiles.h"

namespace {
constexpr int W = 160;
constexpr int H = 120;

struct Bench
{
    explicit Bench(int cameras = 1) : previous(SysParamLive)
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "dbIn");
        db.setDatabaseName("PARAM.db");
        db.open();
        CameraCount = cameras;
        DetectCount = 2;
        for (int c = 0; c < cameras; ++c) {
            rigs.emplace_back(std::make_unique<CammerFixture>(W, H, false, 2, 3, c));
            CammerFixture &f = *rigs.back();
            f.SetTemplate(0, 0, SyntheticImages::Texture(cv::Size(W, H), 5 + c));
            f.data->liveRecord.LoadFromDB(QSqlQuery(db), W, H, f.data->liveRoiMasks);
            f.BuildEngine();
            f.data->workRecord.CopyFrom(f.data->liveRecord);
            RoiRecordEdits::LoadEditMasks(*f.data);
            host.cameras << f.data.get();
            host.engines << f.engine.get();
        }
        // The first rig's record is the current one.
        SysParamLive = &rigs.front()->param;
    }
    ~Bench()
    {
        rigs.clear();
        SysParamLive = previous;
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("dbIn");
    }
    void Draw(int camera)
    {
        auto *shape = new ClustomRect;
        shape->setRect(40, 30, 50, 40);
        RoiRecordEdits::AddRoi(*rigs[camera]->data, 0, shape, FuncCode::Defect, rigs[camera]->param);
    }
    MouldReCheck::Ui Answers(bool confirm)
    {
        MouldReCheck::Ui ui;
        ui.password = [] { return true; };
        ui.warn = [this](const QString &t) { warnings << t; };
        ui.confirm = [this, confirm](const QString &t) {
            questions << t;
            return confirm;
        };
        return ui;
    }
    SysParam *previous;
    TestWorkDir dir;
    QSqlDatabase db;
    FakeEditorHost host;
    std::vector<std::unique_ptr<CammerFixture>> rigs;
    QStringList warnings;
    QStringList questions;
};
}  // namespace

class TestEditorActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void init() { LanguageIndex = 0; }

    void saveLogsEachChangeAndTrains()
    {
        Bench b(2);
        b.Draw(1);
        EditorActions actions(b.Answers(true));
        actions.SaveData();
        QCOMPARE(b.questions.size(), 1);
        QCOMPARE(b.host.records.size(), 1);
        QVERIFY2(b.host.records[0].startsWith("2号相机成品检测增加了矩形区域1"), qPrintable(b.host.records[0]));
        QCOMPARE(b.rigs[1]->data->liveRecord.roiLists[0].size(), 1);
        QVERIFY(b.rigs[1]->engine->Defect(RoiSlot(0, 0)).IsTrained());
        QVERIFY(!actions.retrain[1]);
        // An area drawn and saved is an area taught again (which ends the hold of a repair that lost them).
        QCOMPARE(b.host.areasTaught, 1);
        // Nothing left to save: no question the second time.
        actions.SaveData();
        QCOMPARE(b.questions.size(), 1);
        QCOMPARE(b.host.areasTaught, 1);
    }

    void declinedSaveStillTrainsFlaggedCameras()
    {
        Bench b;
        b.Draw(0);
        EditorActions actions(b.Answers(false));
        actions.retrain[0] = true;
        // Declining is no failure: the column may close and the edits go.
        QVERIFY(actions.SaveData());
        QVERIFY(b.host.records.isEmpty());
        QCOMPARE(b.host.areasTaught, 0);
        QCOMPARE(b.rigs[0]->data->liveRecord.roiLists[0].size(), 0);
        QVERIFY(RoiEditSave::Changed(*b.rigs[0]->data));
        QVERIFY(!actions.retrain[0]);
    }

    // The box and the operator log name the camera and why its store failed; its edits stay.
    void failedStoreIsShownLoggedAndKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("PARAM.db closed") << false << QStringLiteral("参数数据库PARAM.db未打开");
        QTest::newRow("PARAM.db read-only") << true << QStringLiteral("参数数据库PARAM.db写入失败");
    }
    void failedStoreIsShownLoggedAndKeepsTheEdits()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        Bench b(2);
        b.Draw(1);
        b.db.close();
        if (readOnly) {
            b.db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(b.db.open());
        }
        EditorActions actions(b.Answers(true));
        QVERIFY(!actions.SaveData());
        QCOMPARE(b.warnings.size(), 1);
        const QStringList lines = b.warnings[0].split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("参数保存失败，修改未生效！"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("2号相机：")), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(reason, Qt::CaseInsensitive), qPrintable(lines[1]));
        QCOMPARE(b.host.records, QStringList{lines[0] + lines[1]});
        QCOMPARE(b.rigs[1]->data->liveRecord.roiLists[0].size(), 0);
        QCOMPARE(b.rigs[1]->data->workRecord.roiLists[0].size(), 1);
        QVERIFY(RoiEditSave::Changed(*b.rigs[1]->data));
    }

    // One save is one change: when camera 2's store is refused, camera 1 is not saved either, in PARAM.db
    // or in memory, and no change line is logged.
    void aRefusedCameraSavesNoCamera()
    {
        Bench b(2);
        b.Draw(0);
        b.Draw(1);
        QSqlQuery refuse(b.db);
        for (const char *event : {"INSERT", "UPDATE", "DELETE"})
            QVERIFY(refuse.exec(QString("CREATE TRIGGER refuse%1 BEFORE %1 ON cammer1 BEGIN SELECT RAISE(ABORT, "
                                        "'refused'); END")
                                    .arg(event)));
        EditorActions actions(b.Answers(true));
        QVERIFY(!actions.SaveData());
        QCOMPARE(b.warnings.size(), 1);
        QVERIFY2(b.warnings[0].contains(QStringLiteral("2号相机：")), qPrintable(b.warnings[0]));
        QCOMPARE(b.host.records.size(), 1);
        QVERIFY(b.host.records[0].startsWith(QStringLiteral("参数保存失败，修改未生效！")));
        QVERIFY(refuse.exec("SELECT count(*) FROM cammer0 WHERE name = 'ROI0-0'") && refuse.next());
        QCOMPARE(refuse.value(0).toInt(), 0);
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(b.rigs[c]->data->liveRecord.roiLists[0].size(), 0);
            QCOMPARE(b.rigs[c]->data->workRecord.roiLists[0].size(), 1);
            QVERIFY(RoiEditSave::Changed(*b.rigs[c]->data));
            QVERIFY(!actions.retrain[c]);
        }
    }

    void templateIsLoggedOnlyOnceWritten_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written: logged") << true;
        QTest::newRow("write failed: shown, not logged") << false;
    }
    void templateIsLoggedOnlyOnceWritten()
    {
        QFETCH(bool, writable);
        Bench b;
        b.host.viewMode = 3;
        b.host.selectedCamera = 0;
        CammerData &d = *b.rigs[0]->data;
        d.recentFrames[0][0].setTo(77);
        if (!writable)
            QVERIFY(QDir().mkpath(TemplateFiles::TemplatePath(0, 0, 1)));
        EditorActions actions(b.Answers(true));
        QCOMPARE(actions.AddTemplate(2, 0), writable);
        QCOMPARE(b.host.records, writable ? QStringList{TextRow(109).arg(1)} : QStringList());
        QCOMPARE(b.warnings.size(), writable ? 0 : 1);
        QCOMPARE(d.templateTotal[0], writable ? 2 : 1);
        QCOMPARE(actions.retrain[0], writable);
    }

    // A template taken from the live frame of the NG review clears that camera's NG for this mould:
    // its skip flag, the waiting NG picture taken as template, the position trained at once with the new
    // template, then the re-check without it.
    void templateFromTheLiveNgViewSkipsTheCamera()
    {
        Bench b;
        CammerFixture &rig = *b.rigs[0];
        CammerData &d = *rig.data;
        // A ROI the engine has not been trained on yet.
        const int slot = rig.AddRect(0, QRect(40, 30, 50, 40), FuncCode::Defect, 3, 20, 50);
        d.workRecord.CopyFrom(d.liveRecord);
        RoiRecordEdits::LoadEditMasks(d);
        QVERIFY(!rig.engine->Defect(slot).IsTrained());
        b.host.viewMode = 2;
        b.host.selectedCamera = 0;
        b.host.cyclePosition = 0;
        b.host.pictureState[0][0] = 3;
        rig.param.slot[Slot::PositionEnabled0] = 1;
        d.overallOk = false;
        SyntheticImages::Texture(cv::Size(W, H), 41).copyTo(d.positionedFrame);
        EditorActions actions(b.Answers(true));
        QVERIFY(actions.AddTemplate(1, 1));
        QVERIFY(b.warnings.isEmpty());
        QCOMPARE(b.questions, QStringList{TextRow(108)});
        QCOMPARE(int(d.skipFlags[0]), 1);
        QCOMPARE(b.host.pictureState[0][0], 5);
        QCOMPARE(d.templateTotal[0], 2);
        QVERIFY(rig.engine->Defect(slot).IsTrained());
        QCOMPARE(b.host.records, QStringList{TextRow(109).arg(1)});
        QVERIFY2(b.host.calls.contains(QStringLiteral("reset")), qPrintable(b.host.calls.join(", ")));
        QVERIFY2(!b.host.calls.contains(QStringLiteral("run 0 0")), qPrintable(b.host.calls.join(", ")));
        QCOMPARE(b.host.calls.last(), QStringLiteral("verdict 1"));
    }

    void addingIsRefusedWithASingleSlot()
    {
        TestWorkDir dir;
        FakeEditorHost host;
        SysParam param;
        SysParamLive = &param;
        CameraCount = 1;
        CammerData d(0, 16, 16, false, 2, 1);
        host.cameras << &d;
        host.viewMode = 3;
        QStringList warnings;
        MouldReCheck::Ui ui;
        ui.warn = [&](const QString &t) { warnings << t; };
        ui.confirm = [](const QString &) { return true; };
        ui.password = [] { return true; };
        EditorActions actions(ui);
        QVERIFY(!actions.AddTemplate(2, 0));
        QCOMPARE(warnings, QStringList{TextRow(258)});
        SysParamLive = nullptr;
    }
};

QTEST_MAIN(TestEditorActions)
#include "tst_editoractions.moc"

// The editor column's operations through its host: the save asks once, writes one line per change and
// trains the camera; a declined save changes nothing but still trains flagged cameras; a failed store is
// shown, writes no line and keeps the edits; a template is logged only once its file is written.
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
#include "vision/clustomrect.h"
#include "vision/funccodes.h"
#include "vision/roirecordedits.h"
#include "vision/templatefiles.h"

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
        // Nothing left to save: no question the second time.
        actions.SaveData();
        QCOMPARE(b.questions.size(), 1);
    }

    void declinedSaveStillTrainsFlaggedCameras()
    {
        Bench b;
        b.Draw(0);
        EditorActions actions(b.Answers(false));
        actions.retrain[0] = true;
        actions.SaveData();
        QVERIFY(b.host.records.isEmpty());
        QCOMPARE(b.rigs[0]->data->liveRecord.roiLists[0].size(), 0);
        QVERIFY(RoiEditSave::Changed(*b.rigs[0]->data));
        QVERIFY(!actions.retrain[0]);
    }

    void failedStoreIsShownAndWritesNoLine()
    {
        Bench b;
        b.Draw(0);
        b.db.close();
        EditorActions actions(b.Answers(true));
        actions.SaveData();
        QCOMPARE(b.warnings.size(), 1);
        QVERIFY(b.host.records.isEmpty());
        QCOMPARE(b.rigs[0]->data->liveRecord.roiLists[0].size(), 0);
        QCOMPARE(b.rigs[0]->data->workRecord.roiLists[0].size(), 1);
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

// Saving ROI edits: PARAM.db after a save and after a refused one (live and working as before, no
// lines), shared positions, and the teach from end to end: a defect ROI drawn on a clean frame and saved
// makes a frame with a part left NG and the clean frame OK once retrained.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "cammerfixture.h"
#include "core/params/sysparamslots.h"
#include "core/text/texttable.h"
#include "roieditor/roieditsave.h"
#include "syntheticimages.h"
#include "testworkdir.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"
#include "vision/record/roirecordedits.h"

namespace {
constexpr int W = 640;
constexpr int H = 480;

class ParamDb
{
public:
    ParamDb()
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "dbIn");
        db.setDatabaseName("PARAM.db");
        db.open();
    }
    ~ParamDb()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("dbIn");
    }
    QSqlQuery Query() const { return QSqlQuery(db); }
    QSqlDatabase db;
};

ClustomRect *Rect(int x, int y, int w, int h)
{
    auto *shape = new ClustomRect;
    shape->setRect(x, y, w, h);
    return shape;
}

// Working := live, as the editor starts.
void EnterEdit(CammerFixture &f)
{
    f.data->workRecord.CopyFrom(f.data->liveRecord);
    RoiRecordEdits::LoadEditMasks(*f.data);
}
}  // namespace

class TestRoiEditSave : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void init()
    {
        LanguageIndex = 0;
        DetectCount = 2;
    }

    void storesTheWorkingRecord()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerFixture f(W, H);
        RoiRecordEdits::LoadEditMasks(*f.data);
        QVERIFY(f.data->liveRecord.LoadFromDB(db.Query(), W, H, f.data->liveRoiMasks));
        EnterEdit(f);
        QVERIFY(!RoiEditSave::Changed(*f.data));
        RoiRecordEdits::AddRoi(*f.data, 0, Rect(100, 80, 60, 40), FuncCode::Defect, f.param);
        QVERIFY(RoiEditSave::Changed(*f.data));

        const RoiEditSave::Outcome out = RoiEditSave::Save(*f.data, f.param, db.Query());
        QVERIFY(out.stored);
        QCOMPARE(out.lines.size(), 1);
        QVERIFY2(out.lines[0].startsWith("1号相机成品检测增加了矩形区域1，功能是缺陷检测"), qPrintable(out.lines[0]));
        QVERIFY(!RoiEditSave::Changed(*f.data));
        QVERIFY(!f.data->liveRoiMasks[RoiSlot(0, 0)].empty());

        CammerSingleton stored(0);
        RoiMaskTable masks;
        QVERIFY(stored.LoadFromDB(db.Query(), W, H, masks));
        QVERIFY(stored.IsEqual(f.data->liveRecord));
        QSqlQuery q = db.Query();
        QVERIFY(q.exec("SELECT value FROM cammer0 WHERE name = 'detect0'"));
        QVERIFY(q.next());
        QVERIFY2(q.value(0).toString().startsWith("1 "), qPrintable(q.value(0).toString()));
    }

    void refusedStoreKeepsLiveAndWorking()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerFixture f(W, H);
        f.AddRect(0, QRect(10, 10, 40, 40), FuncCode::Spot, 50 << 8, 5, 900);
        EnterEdit(f);
        f.data->workRecord.sensitivity[RoiSlot(0, 0)] = 6;
        RoiRecordEdits::AddRoi(*f.data, 0, Rect(100, 80, 60, 40), FuncCode::Defect, f.param);
        db.db.close();  // the store fails

        const RoiEditSave::Outcome out = RoiEditSave::Save(*f.data, f.param, db.Query());
        QVERIFY(!out.stored);
        QVERIFY(out.lines.isEmpty());
        QCOMPARE(f.data->liveRecord.roiLists[0].size(), 1);
        QCOMPARE(f.data->liveRecord.sensitivity[RoiSlot(0, 0)], 5);
        QVERIFY(f.data->liveRoiMasks[RoiSlot(0, 1)].empty());
        QCOMPARE(f.data->workRecord.roiLists[0].size(), 2);
        QCOMPARE(f.data->workRecord.sensitivity[RoiSlot(0, 0)], 6);
        QVERIFY(RoiEditSave::Changed(*f.data));
    }

    void sharedPositionsFollowTheLeader()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerFixture f(W, H);
        QVERIFY(f.data->liveRecord.LoadFromDB(db.Query(), W, H, f.data->liveRoiMasks));
        f.param.slot[Slot::CavityUsesProductParams] = 1;
        f.param.slot[Slot::IoMode] = 0;
        EnterEdit(f);
        RoiRecordEdits::AddRoi(*f.data, 0, Rect(100, 80, 60, 40), FuncCode::Defect, f.param);
        QVERIFY(RoiEditSave::Save(*f.data, f.param, db.Query()).stored);
        QCOMPARE(f.data->liveRecord.roiLists[1].size(), 1);
        QCOMPARE(f.data->workRecord.roiLists[1].size(), 1);
        QVERIFY(!f.data->liveRoiMasks[RoiSlot(1, 0)].empty());
        QVERIFY(!RoiEditSave::Changed(*f.data));
    }

    void teachFromEndToEnd()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerFixture f(W, H);
        const cv::Mat clean = SyntheticImages::Texture(cv::Size(W, H), 11);
        f.SetTemplate(0, 0, clean);
        QVERIFY(f.data->liveRecord.LoadFromDB(db.Query(), W, H, f.data->liveRoiMasks));
        f.BuildEngine();
        EnterEdit(f);
        const int roi = RoiRecordEdits::AddRoi(*f.data, 0, Rect(300, 200, 200, 150), FuncCode::Defect, f.param);
        f.data->workRecord.minWH[RoiSlot(0, roi)] = 3;
        f.data->workRecord.sensitivity[RoiSlot(0, roi)] = 40;
        f.data->workRecord.area[RoiSlot(0, roi)] = 100;
        const RoiEditSave::Outcome out = RoiEditSave::Save(*f.data, f.param, db.Query());
        QVERIFY(out.stored);
        RoiEditSave::Retrain(*f.engine, f.param);

        cv::Mat part = clean.clone();
        cv::rectangle(part, cv::Rect(380, 260, 30, 24), cv::Scalar(255), cv::FILLED);
        f.SetFrame(part);
        f.Evaluate(0);
        QVERIFY(!f.data->overallOk);
        f.SetFrame(clean);
        f.Evaluate(0);
        QVERIFY(f.data->overallOk);
    }
};

QTEST_GUILESS_MAIN(TestRoiEditSave)
#include "tst_roieditsave.moc"

// The ROI change-log lines: the worked example, every kind of line and piece, the renumbering after a
// deletion, the geometry flag, and a camera without changes writing nothing.
#include <QtTest>

#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "roieditor/roichangelog.h"
#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/cammersingleton.h"
#include "vision/record/funccodes.h"

namespace {
void AddRect(CammerSingleton &r, int d, QRect rect, int code, int a, int b, int c)
{
    while (r.roiLists.size() <= d)
        r.roiLists.append(QList<ROIInterface *>());
    const int i = r.roiLists[d].size();
    auto *shape = new ClustomRect;
    shape->setRect(rect.x(), rect.y(), rect.width(), rect.height());
    r.roiLists[d].append(shape);
    r.roiCount[d] = r.roiLists[d].size();
    const int s = RoiSlot(d, i);
    r.funcCode[s] = code;
    r.shapeKind[s] = 1;
    r.minWH[s] = a;
    r.sensitivity[s] = b;
    r.area[s] = c;
}

QStringList Lines(const CammerSingleton &live, const CammerSingleton &work, int camera = 0, int ioMode = 0)
{
    return RoiChangeLog::Compare(live, work, camera, 2, ioMode).lines;
}
}  // namespace

class TestRoiChangeLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void init() { LanguageIndex = 0; }

    void reproducesTheExample()
    {
        CammerSingleton live, work;
        AddRect(live, 0, {10, 10, 20, 20}, FuncCode::Defect, 3, 40, 9);
        AddRect(live, 0, {50, 10, 20, 20}, FuncCode::Defect, 3, 25, 9);
        work.CopyFrom(live);
        work.sensitivity[RoiSlot(0, 1)] = 30;
        QCOMPARE(Lines(live, work), QStringList{QStringLiteral("1号相机成品检测修改了矩形区域2，功能是缺陷检测，灵敏度从25改为30")});
    }

    void changedPieces_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVector<int>>("before");  // A, B, C
        QTest::addColumn<QVector<int>>("after");
        QTest::addColumn<QString>("part");
        QTest::newRow("defect, all three") << 0 << QVector<int>{3, 25, 9} << QVector<int>{4, 26, 10}
                                           << "缺陷检测，灵敏度从25改为26，面积从9改为10，最小尺寸从3改为4";
        QTest::newRow("spot, minimum grey 0..50 to 10..50")
            << 1 << QVector<int>{50 << 8, 5, 900} << QVector<int>{(50 << 8) | 10, 5, 900} << "斑点检测，最小灰度从0改为10";
        QTest::newRow("spot, maximum grey and areas") << 1 << QVector<int>{50 << 8, 5, 900}
                                                      << QVector<int>{60 << 8, 6, 901}
                                                      << "斑点检测，最大灰度从50改为60，最小面积从5改为6，最大面积从900改为901";
        QTest::newRow("positioning") << 3 << QVector<int>{1, 2, 3} << QVector<int>{4, 5, 6}
                                     << "目标定位，定位精度从2改为5，最少匹配从3改为6，搜索速度从1改为4";
        QTest::newRow("temperature, low alarm -10 to 5")
            << 9 << QVector<int>{0, PackHalves(1, -10), PackHalves(2, 80)} << QVector<int>{0, PackHalves(1, 5), PackHalves(2, 80)}
            << "温度警报，低温警报从-10改为5";
        QTest::newRow("temperature, the high halves")
            << 9 << QVector<int>{PackHalves(-3, 95), PackHalves(1, 0), PackHalves(20, 80)}
            << QVector<int>{PackHalves(4, 96), PackHalves(2, 0), PackHalves(21, 81)}
            << "温度警报，高温警报从80改为81，发射率从95改为96，温度类型从1改为2，反射温度从20改为21，温度补偿从-3改为4";
    }
    void changedPieces()
    {
        QFETCH(int, code);
        QFETCH(QVector<int>, before);
        QFETCH(QVector<int>, after);
        QFETCH(QString, part);
        CammerSingleton live, work;
        AddRect(live, 0, {10, 10, 20, 20}, code, before[0], before[1], before[2]);
        work.CopyFrom(live);
        const int s = RoiSlot(0, 0);
        work.minWH[s] = after[0];
        work.sensitivity[s] = after[1];
        work.area[s] = after[2];
        QCOMPARE(Lines(live, work), QStringList{"1号相机成品检测修改了矩形区域1，功能是" + part});
    }

    void movedAndFunctionChanged()
    {
        CammerSingleton live, work;
        AddRect(live, 1, {10, 10, 20, 20}, FuncCode::Defect, 3, 25, 9);
        AddRect(work, 1, {12, 10, 20, 20}, FuncCode::Spot, 3, 25, 9);
        const QStringList lines = Lines(live, work, 1);
        QCOMPARE(lines, QStringList{"2号相机模腔检测修改了矩形区域1，功能从缺陷检测改为斑点检测，检测位置被修改"});
    }

    void addedAndDeleted_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVector<int>>("abc");
        QTest::addColumn<QString>("description");
        QTest::newRow("defect") << 0 << QVector<int>{3, 25, 9} << "缺陷检测，灵敏度为25，过滤尺寸为3，报警面积为9";
        QTest::newRow("spot") << 1 << QVector<int>{(200 << 8) | 10, 5, 900}
                              << "斑点检测，最小灰度为10，最大灰度为200，最小面积为5，最大面积为900";
        QTest::newRow("ignore") << 2 << QVector<int>{0, 0, 0} << "忽略区域";
        QTest::newRow("positioning") << 3 << QVector<int>{1, 2, 3} << "目标定位，搜索速度为1，定位精度为2，最少匹配为3";
        QTest::newRow("temperature") << 9 << QVector<int>{PackHalves(5, 95), PackHalves(1, -10), PackHalves(20, 80)}
                                     << "温度警报，低温警报为-10，高温警报为80，发射率为95，温度类型为1，发射温度20，温度补偿5";
        QTest::newRow("other") << 6 << QVector<int>{1, 2, 3} << "";
    }
    void addedAndDeleted()
    {
        QFETCH(int, code);
        QFETCH(QVector<int>, abc);
        QFETCH(QString, description);
        CammerSingleton live, work;
        AddRect(work, 0, {10, 10, 20, 20}, code, abc[0], abc[1], abc[2]);
        QCOMPARE(Lines(live, work), QStringList{"1号相机成品检测增加了矩形区域1，功能是" + description});
        const QStringList deleted = Lines(work, live);
        QCOMPARE(deleted, QStringList{"1号相机成品检测删除了矩形区域1，功能是" + RoiChangeLog::FunctionName(code)});
    }

    void deletionRenumbers()
    {
        CammerSingleton live, work;
        for (int i = 0; i < 4; ++i)
            AddRect(live, 0, {10 + 30 * i, 10, 20, 20}, FuncCode::Defect, 3, 25, 9);
        work.CopyFrom(live);
        // ROI 3 deleted: the former ROI 4 moves up.
        CammerSingleton::ClearROIList(work.roiLists[0]);
        for (int i : {0, 1, 3})
            AddRect(work, 0, {10 + 30 * i, 10, 20, 20}, FuncCode::Defect, 3, 25, 9);
        QCOMPARE(Lines(live, work), (QStringList{"1号相机成品检测修改了矩形区域3，功能是缺陷检测，检测位置被修改",
                                                 "1号相机成品检测删除了矩形区域4，功能是缺陷检测"}));
    }

    void namesPositionsByIoModeAndLanguage()
    {
        CammerSingleton live, work;
        AddRect(work, 1, {10, 10, 20, 20}, FuncCode::IgnoreArea, 0, 0, 0);
        QCOMPARE(Lines(live, work, 2, 1), QStringList{"3号相机左模腔检测增加了矩形区域1，功能是忽略区域"});
        LanguageIndex = 1;
        QCOMPARE(Lines(live, work, 2, 0), QStringList{"Detection Mold of camera 3 Added rectangular  area 1, function is Ignore Area"});
    }

    void geometryFlag_data()
    {
        QTest::addColumn<int>("oldCode");
        QTest::addColumn<int>("newCode");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("geometry");
        QTest::newRow("positioning added") << -1 << 3 << false << true;
        QTest::newRow("angle correction added") << -1 << 10 << false << true;
        QTest::newRow("defect added") << -1 << 0 << false << false;
        QTest::newRow("kept positioning, unchanged") << 3 << 3 << true << true;
        QTest::newRow("kept angle correction, unchanged") << 10 << 10 << true << false;
        QTest::newRow("angle correction became defect") << 10 << 0 << true << true;
        QTest::newRow("defect became spot") << 0 << 1 << true << false;
    }
    void geometryFlag()
    {
        QFETCH(int, oldCode);
        QFETCH(int, newCode);
        QFETCH(bool, kept);
        QFETCH(bool, geometry);
        CammerSingleton live, work;
        if (kept)
            AddRect(live, 0, {10, 10, 20, 20}, oldCode, 1, 2, 3);
        AddRect(work, 0, {10, 10, 20, 20}, newCode, 1, 2, 3);
        QCOMPARE(RoiChangeLog::Compare(live, work, 0, 2, 0).geometry, geometry);
    }

    void sameRecordsWriteNothing()
    {
        CammerSingleton live, work;
        AddRect(live, 0, {10, 10, 20, 20}, FuncCode::Spot, 1, 2, 3);
        work.CopyFrom(live);
        QVERIFY(Lines(live, work).isEmpty());
    }
};

QTEST_MAIN(TestRoiChangeLog)
#include "tst_roichangelog.moc"

// ROI function codes: offering switches, next-code search, default code, defaults and packed parameters.
#include <QtTest>

#include <memory>

#include "core/params/sysparam.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"

namespace {
const int SwitchSlots[] = {Slot::DefectCheckOn, Slot::SpotCheckOn, Slot::IgnoreAreasOn, Slot::ManualPositioningOn,
                           Slot::BlackSpotCheckOn, Slot::WhiteSpotCheckOn, Slot::WhiteSpotCountCheckOn,
                           Slot::TemperatureAlarmCheckOn, Slot::SimilarityCheckOn,
                           Slot::AngleCorrectionByRegistration};

// A record with only the given switches on, filter size 4 and alarm area 77.
SysParam WithSwitches(const QList<int> &on)
{
    SysParam p;
    for (int s : SwitchSlots)
        p.slot[s] = 0;
    for (int s : on)
        p.slot[s] = 1;
    p.slot[Slot::FilterSize] = 4;
    p.slot[Slot::DefectAlarmArea] = 77;
    return p;
}

// Adds ROIs with the given codes to position d of a record.
void AddRois(CammerSingleton &record, int d, const QList<int> &codes)
{
    while (record.roiLists.size() <= d)
        record.roiLists.append(QList<ROIInterface *>());
    for (int code : codes) {
        const int i = record.roiCount[d]++;
        record.funcCode[RoiSlot(d, i)] = code;
        record.roiLists[d].append(new ClustomRect);
    }
}
}  // namespace

class TestFuncCodes : public QObject
{
    Q_OBJECT
private slots:
    void nextCode_data()
    {
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::newRow("only spot: spot again") << QList<int>{Slot::SpotCheckOn} << false << 1 << 1;
        QTest::newRow("defect and ignore: 0 -> 2")
            << QList<int>{Slot::DefectCheckOn, Slot::IgnoreAreasOn} << false << 0 << 2;
        QTest::newRow("defect and ignore: 2 -> 0")
            << QList<int>{Slot::DefectCheckOn, Slot::IgnoreAreasOn} << false << 2 << 0;
        QTest::newRow("temperature skipped on a visible camera")
            << QList<int>{Slot::DefectCheckOn, Slot::WhiteSpotCountCheckOn, Slot::TemperatureAlarmCheckOn} << false << 7 << 0;
        QTest::newRow("temperature offered on a thermal camera")
            << QList<int>{Slot::DefectCheckOn, Slot::WhiteSpotCountCheckOn, Slot::TemperatureAlarmCheckOn} << true << 7 << 9;
        QTest::newRow("7 -> 0 with defect and spot")
            << QList<int>{Slot::DefectCheckOn, Slot::SpotCheckOn} << false << 7 << 0;
        QTest::newRow("from a stored 8 the search starts at 9")
            << QList<int>{Slot::DefectCheckOn, Slot::AngleCorrectionByRegistration} << false << 8 << 10;
        QTest::newRow("from a stored 11 at 0")
            << QList<int>{Slot::SpotCheckOn, Slot::AngleCorrectionByRegistration} << false << 11 << 1;
        QTest::newRow("8 is never chosen")
            << QList<int>{Slot::DefectCheckOn, Slot::TemperatureAlarmCheckOn} << true << 7 << 9;
        QTest::newRow("negative stored code steps up") << QList<int>{Slot::DefectCheckOn} << false << -5 << -4;
        QTest::newRow("nothing offered keeps the code") << QList<int>{} << false << 4 << 4;
        QTest::newRow("only temperature, visible camera: nothing offered")
            << QList<int>{Slot::TemperatureAlarmCheckOn} << false << 9 << 9;
    }
    void nextCode()
    {
        QFETCH(QList<int>, on);
        QFETCH(bool, thermal);
        QFETCH(int, current);
        QFETCH(int, next);
        QCOMPARE(NextFuncCode(current, WithSwitches(on), thermal), next);
    }

    void changeCodeSetsItsDefaults()
    {
        CammerSingleton record;
        const int slot = RoiSlot(1, 3);
        record.funcCode[slot] = 1;
        record.minWH[slot] = record.sensitivity[slot] = record.area[slot] = 5;
        QVERIFY(ChangeFuncCode(record, slot, WithSwitches({Slot::SpotCheckOn}), false));
        QCOMPARE(record.funcCode[slot], 1);
        QCOMPARE(record.minWH[slot], 0x3200);
        QCOMPARE(record.sensitivity[slot], 80);
        QCOMPARE(record.area[slot], 500);

        record.funcCode[slot] = 0;
        QVERIFY(ChangeFuncCode(record, slot, WithSwitches({Slot::DefectCheckOn, Slot::IgnoreAreasOn}), false));
        QCOMPARE(record.funcCode[slot], 2);
        QCOMPARE(record.minWH[slot], 4);
        QCOMPARE(record.sensitivity[slot], 25);
        QCOMPARE(record.area[slot], 77);
    }

    void changeCodeWithNothingOfferedChangesNothing()
    {
        CammerSingleton record;
        record.funcCode[0] = 4;
        record.minWH[0] = 11;
        record.sensitivity[0] = 12;
        record.area[0] = 13;
        QVERIFY(!ChangeFuncCode(record, 0, WithSwitches({}), true));
        QCOMPARE(record.funcCode[0], 4);
        QCOMPARE(record.minWH[0], 11);
        QCOMPARE(record.sensitivity[0], 12);
        QCOMPARE(record.area[0], 13);
    }

    void defaults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("newRoi");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        const int keep = -7;  // the value the slots held before
        QTest::newRow("1 spot") << 1 << true << 0x3200 << 80 << 500;
        QTest::newRow("3 positioning") << 3 << false << 10 << 10 << 10;
        QTest::newRow("4 black area") << 4 << true << keep << 50 << 100;
        QTest::newRow("5 white area") << 5 << false << keep << 200 << 100;
        QTest::newRow("6 similarity") << 6 << true << keep << 80 << keep;
        QTest::newRow("7 white count, new ROI") << 7 << true << 5 << 128 << 1;
        QTest::newRow("7 white count, code change") << 7 << false << 1 << 128 << 100;
        QTest::newRow("9 temperature") << 9 << true << 90 << 65616 << 1310840;
        QTest::newRow("10 angle correction") << 10 << false << 1 << 1 << 1;
        QTest::newRow("0 defect") << 0 << true << 4 << 25 << 77;
        QTest::newRow("2 ignore") << 2 << false << 4 << 25 << 77;
        QTest::newRow("8") << 8 << true << 4 << 25 << 77;
    }
    void defaults()
    {
        QFETCH(int, code);
        QFETCH(bool, newRoi);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        int32_t va = -7, vb = -7, vc = -7;
        ApplyFuncDefaults(code, newRoi ? FuncDefaults::NewRoi : FuncDefaults::CodeChange, WithSwitches({}), va, vb, vc);
        QCOMPARE(va, a);
        QCOMPARE(vb, b);
        QCOMPARE(vc, c);
    }

    void defaultCode_data()
    {
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("code");
        QTest::newRow("last ROI's code") << QList<int>{Slot::SpotCheckOn} << false << QList<int>{1, 6} << 6;
        QTest::newRow("spot first") << QList<int>{Slot::SpotCheckOn, Slot::BlackSpotCheckOn} << false << QList<int>{} << 1;
        QTest::newRow("white area when spot and black are off")
            << QList<int>{Slot::WhiteSpotCheckOn, Slot::SimilarityCheckOn} << false << QList<int>{} << 5;
        QTest::newRow("similarity before white count")
            << QList<int>{Slot::WhiteSpotCountCheckOn, Slot::SimilarityCheckOn} << false << QList<int>{} << 6;
        QTest::newRow("temperature on a thermal camera")
            << QList<int>{Slot::DefectCheckOn, Slot::TemperatureAlarmCheckOn} << true << QList<int>{} << 9;
        QTest::newRow("temperature switch on a visible camera")
            << QList<int>{Slot::DefectCheckOn, Slot::TemperatureAlarmCheckOn} << false << QList<int>{} << 0;
        QTest::newRow("defect otherwise") << QList<int>{Slot::DefectCheckOn} << true << QList<int>{} << 0;
    }
    void defaultCode()
    {
        QFETCH(QList<int>, on);
        QFETCH(bool, thermal);
        QFETCH(QList<int>, existing);
        QFETCH(int, code);
        CammerSingleton record;
        AddRois(record, 2, existing);
        AddRois(record, 0, {7});  // another position does not count
        QCOMPARE(DefaultFuncCode(record, 2, WithSwitches(on), thermal), code);
    }

    void newRoiParameters()
    {
        const SysParam p = WithSwitches({Slot::WhiteSpotCheckOn});
        CammerSingleton record;
        record.minWH[RoiSlot(0, 0)] = 33;
        const int first = DefaultFuncCode(record, 0, p, false);
        QCOMPARE(first, 5);
        InitNewRoiParams(record, 0, 0, first, p);
        QCOMPARE(record.minWH[0], 33);
        QCOMPARE(record.sensitivity[0], 200);
        QCOMPARE(record.area[0], 100);
        AddRois(record, 0, {first});

        // The second ROI copies the first one's code and parameters.
        record.minWH[0] = 90;
        record.sensitivity[0] = 65616;
        record.area[0] = 1310840;
        record.funcCode[0] = 9;
        const int second = DefaultFuncCode(record, 0, p, false);
        QCOMPARE(second, 9);
        InitNewRoiParams(record, 0, 1, second, p);
        QCOMPARE(record.minWH[1], 90);
        QCOMPARE(record.sensitivity[1], 65616);
        QCOMPARE(record.area[1], 1310840);
    }

    void packedTemperatureParameters()
    {
        QCOMPARE(LowHalfSigned(0x10050), 80);
        QCOMPARE(HighHalfUnsigned(0x10050), 1);
        QCOMPARE(LowHalfSigned(0x140078), 120);
        QCOMPARE(HighHalfSigned(0x140078), 20);
        const int32_t b = PackHalves(1, -30);
        QCOMPARE(b & 0xFFFF, 0x10000 - 30);
        QCOMPARE(b >> 16, 1);
        QCOMPARE(LowHalfSigned(b), -30);
        int low = 0, high = 0;
        TemperatureRange(0x10050, 0x140078, low, high);
        QCOMPARE(low, 80);
        QCOMPARE(high, 120);
        TemperatureRange(PackHalves(2, -20), PackHalves(0, -40), low, high);
        QCOMPARE(low, -40);
        QCOMPARE(high, -20);
        QCOMPARE(HighHalfSigned(PackHalves(-100, 5)), -100);
    }

    void spotGreyLimitsAreOrdered()
    {
        int low = -1, high = -1;
        SpotGreyRange(0x0032, low, high);
        QCOMPARE(low, 0);
        QCOMPARE(high, 50);
        SpotGreyRange(0x3200, low, high);
        QCOMPARE(low, 0);
        QCOMPARE(high, 50);
    }

    void sliderHalves_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("high");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("result");
        QTest::newRow("spot min grey") << 1 << 0 << 12800 << false << 0 << 7 << 12807;
        QTest::newRow("spot max grey") << 1 << 0 << 12800 << true << 50 << 60 << 60 * 256;
        QTest::newRow("spot area is plain") << 1 << 1 << 80 << true << 80 << 90 << 90;
        QTest::newRow("temperature low limit") << 9 << 1 << 65616 << false << 80 << -30 << 65536 + 0xFFE2;
        QTest::newRow("temperature type") << 9 << 1 << 65616 << true << 1 << 3 << 3 * 65536 + 80;
        QTest::newRow("emissivity") << 9 << 0 << PackHalves(-5, 90) << false << 90 << 95 << PackHalves(-5, 95);
        QTest::newRow("compensation is signed") << 9 << 0 << PackHalves(-5, 90) << true << -5 << -100 << PackHalves(-100, 90);
        QTest::newRow("reflection") << 9 << 2 << 1310840 << true << 20 << -10 << PackHalves(-10, 120);
        QTest::newRow("defect plain") << 0 << 2 << 300 << false << 300 << 400 << 400;
    }
    void sliderHalves()
    {
        QFETCH(int, code);
        QFETCH(int, param);
        QFETCH(int, stored);
        QFETCH(bool, high);
        QFETCH(int, shown);
        QFETCH(int, set);
        QFETCH(int, result);
        QCOMPARE(FuncParamShown(code, param, high, stored), shown);
        QCOMPARE(FuncParamStored(code, param, high, stored, set), result);
    }

    void sliderRanges()
    {
        const FuncParamSpec type = FuncParamRange(9, FuncParam::B, true);
        QVERIFY(type.used);
        QCOMPARE(type.textRow, 617);
        QCOMPARE(type.minimum, 1);
        QCOMPARE(type.maximum, 3);
        QCOMPARE(FuncParamRange(9, FuncParam::B, false).minimum, -40);
        QCOMPARE(FuncParamRange(1, FuncParam::A, true).textRow, 11);
        QCOMPARE(FuncParamRange(1, FuncParam::A, false).textRow, 10);
        QVERIFY(!FuncParamRange(6, FuncParam::A, false).used);
        QVERIFY(!FuncParamRange(6, FuncParam::C, false).used);
        QCOMPARE(FuncParamRange(8, FuncParam::C, false).maximum, 1000);
        QCOMPARE(FuncParamRange(4, FuncParam::C, false).maximum, 50000);
        QVERIFY(HasParamHalves(1) && HasParamHalves(9) && !HasParamHalves(0));
    }

    void names()
    {
        QCOMPARE(FuncReportName(8), QString("缺陷检测"));
        QCOMPARE(FuncReportName(11), QString("缺陷检测"));
        QCOMPARE(FuncReportName(42), QString("缺陷检测"));
        QCOMPARE(FuncReportName(9), QString("温度报警"));
        QCOMPARE(FuncReportName(10), QString("角度矫正"));
        QCOMPARE(FuncPanelTextRow(9), 570);
        QCOMPARE(FuncPanelTextRow(11), 25);
        QCOMPARE(FuncPanelTextRow(-1), 25);
    }

    void offeredCount()
    {
        QCOMPARE(OfferedFuncCount(WithSwitches({}), true), 0);
        const QList<int> all(std::begin(SwitchSlots), std::end(SwitchSlots));
        QCOMPARE(OfferedFuncCount(WithSwitches(all), true), 10);
        QCOMPARE(OfferedFuncCount(WithSwitches(all), false), 9);
    }
};

QTEST_GUILESS_MAIN(TestFuncCodes)
#include "tst_funccodes.moc"

// Function-code vocabulary shared by the record, the engine, the camera view and the thermal drivers.
#include "vision/record/funccodes.h"

#include <algorithm>

#include <QCoreApplication>

#include "core/params/sysparam.h"
#include "vision/record/cammersingleton.h"

namespace {

// The switch slot that offers a code; -1 for codes that are never offered.
int OfferingSlot(int code)
{
    switch (code) {
    case FuncCode::Defect: return Slot::DefectCheckOn;
    case FuncCode::Spot: return Slot::SpotCheckOn;
    case FuncCode::IgnoreArea: return Slot::IgnoreAreasOn;
    case FuncCode::Positioning: return Slot::ManualPositioningOn;
    case FuncCode::BlackArea: return Slot::BlackSpotCheckOn;
    case FuncCode::WhiteArea: return Slot::WhiteSpotCheckOn;
    case FuncCode::Similarity: return Slot::SimilarityCheckOn;
    case FuncCode::WhiteCount: return Slot::WhiteSpotCountCheckOn;
    case FuncCode::Temperature: return Slot::TemperatureAlarmCheckOn;
    case FuncCode::AngleCorrection: return Slot::AngleCorrectionByRegistration;
    default: return -1;
    }
}

// Codes the operator can choose, in search order.
constexpr int ChoosableCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};

}  // namespace

int FuncPanelTextRow(int code)
{
    switch (code) {
    case FuncCode::Spot: return 15;
    case FuncCode::IgnoreArea: return 17;
    case FuncCode::Positioning: return 21;
    case FuncCode::BlackArea: return 392;
    case FuncCode::WhiteArea: return 393;
    case FuncCode::Similarity: return 398;
    case FuncCode::WhiteCount: return 521;
    case FuncCode::Temperature: return 570;
    case FuncCode::AngleCorrection: return 583;
    default: return 25;
    }
}

const char *FuncReportSource(int code)
{
    switch (code) {
    case FuncCode::Spot: return QT_TRANSLATE_NOOP("CammerWidget", "斑点检测");
    case FuncCode::IgnoreArea: return QT_TRANSLATE_NOOP("CammerWidget", "忽略区域");
    case FuncCode::Positioning: return QT_TRANSLATE_NOOP("CammerWidget", "目标定位");
    case FuncCode::BlackArea: return QT_TRANSLATE_NOOP("CammerWidget", "黑斑面积");
    case FuncCode::WhiteArea: return QT_TRANSLATE_NOOP("CammerWidget", "白斑面积");
    case FuncCode::Similarity: return QT_TRANSLATE_NOOP("CammerWidget", "相似度");
    case FuncCode::WhiteCount: return QT_TRANSLATE_NOOP("CammerWidget", "白斑个数");
    case FuncCode::Temperature: return QT_TRANSLATE_NOOP("CammerWidget", "温度报警");
    case FuncCode::AngleCorrection: return QT_TRANSLATE_NOOP("CammerWidget", "角度矫正");
    default: return QT_TRANSLATE_NOOP("CammerWidget", "缺陷检测");
    }
}

QString FuncReportName(int code)
{
    return QCoreApplication::translate("CammerWidget", FuncReportSource(code));
}

bool IsFuncOffered(int code, const SysParam &param, bool thermalOrSimulated)
{
    const int slot = OfferingSlot(code);
    if (slot < 0 || param.slot[slot] == 0)
        return false;
    return code != FuncCode::Temperature || thermalOrSimulated;
}

int OfferedFuncCount(const SysParam &param, bool thermalOrSimulated)
{
    return static_cast<int>(std::count_if(std::begin(ChoosableCodes), std::end(ChoosableCodes),
                                          [&](int code) { return IsFuncOffered(code, param, thermalOrSimulated); }));
}

int NextFuncCode(int current, const SysParam &param, bool thermalOrSimulated)
{
    // With nothing offered the search below would never end.
    if (OfferedFuncCount(param, thermalOrSimulated) == 0)
        return current;
    int c = current + 1;
    for (;;) {
        if (c < 0)
            return c;
        if (IsFuncOffered(c, param, thermalOrSimulated))
            return c;
        if (c == FuncCode::DefectUnmeasured)
            c = FuncCode::Temperature;
        else if (c > FuncCode::AngleCorrection)
            c = 0;
        else
            ++c;
    }
}

int DefaultFuncCode(const CammerSingleton &record, int position, const SysParam &param, bool thermalOrSimulated)
{
    const int count = record.roiCount[position];
    if (count > 0 && count <= MaxRois)
        return record.funcCode[RoiSlot(position, count - 1)];
    static const struct { int slot; int code; } firstOn[] = {
        {Slot::SpotCheckOn, FuncCode::Spot},
        {Slot::BlackSpotCheckOn, FuncCode::BlackArea},
        {Slot::WhiteSpotCheckOn, FuncCode::WhiteArea},
        {Slot::SimilarityCheckOn, FuncCode::Similarity},
        {Slot::WhiteSpotCountCheckOn, FuncCode::WhiteCount},
    };
    for (const auto &entry : firstOn) {
        if (param.slot[entry.slot] != 0)
            return entry.code;
    }
    if (param.slot[Slot::TemperatureAlarmCheckOn] != 0 && thermalOrSimulated)
        return FuncCode::Temperature;
    return FuncCode::Defect;
}

void ApplyFuncDefaults(int code, FuncDefaults when, const SysParam &param, int32_t &a, int32_t &b, int32_t &c)
{
    switch (code) {
    case FuncCode::Spot:
        a = 0x3200;  // grey 0 to 50
        b = 80;
        c = 500;
        break;
    case FuncCode::Positioning:
        a = b = c = 10;
        break;
    case FuncCode::BlackArea:
        b = 50;
        c = 100;
        break;
    case FuncCode::WhiteArea:
        b = 200;
        c = 100;
        break;
    case FuncCode::Similarity:
        b = 80;
        break;
    case FuncCode::WhiteCount:
        if (when == FuncDefaults::NewRoi) {
            a = 5;
            c = 1;
        } else {
            a = 1;
            c = 100;
        }
        b = 128;
        break;
    case FuncCode::Temperature:
        a = 90;                   // emissivity 0.90
        b = PackHalves(1, 80);    // average, low limit 80
        c = PackHalves(20, 120);  // reflected 20, high limit 120
        break;
    case FuncCode::AngleCorrection:
        a = b = c = 1;
        break;
    default:
        a = param.slot[Slot::FilterSize];
        b = 25;
        c = param.slot[Slot::DefectAlarmArea];
        break;
    }
}

void InitNewRoiParams(CammerSingleton &record, int position, int roi, int code, const SysParam &param)
{
    const int slot = RoiSlot(position, roi);
    if (roi > 0) {
        record.minWH[slot] = record.minWH[slot - 1];
        record.sensitivity[slot] = record.sensitivity[slot - 1];
        record.area[slot] = record.area[slot - 1];
        return;
    }
    ApplyFuncDefaults(code, FuncDefaults::NewRoi, param, record.minWH[slot], record.sensitivity[slot],
                      record.area[slot]);
}

bool ChangeFuncCode(CammerSingleton &record, int slot, const SysParam &param, bool thermalOrSimulated)
{
    if (OfferedFuncCount(param, thermalOrSimulated) == 0)
        return false;
    const int code = NextFuncCode(record.funcCode[slot], param, thermalOrSimulated);
    record.funcCode[slot] = code;
    ApplyFuncDefaults(code, FuncDefaults::CodeChange, param, record.minWH[slot], record.sensitivity[slot],
                      record.area[slot]);
    return true;
}

void SpotGreyRange(int32_t a, int &low, int &high)
{
    low = std::min(LowByte(a), HighByte(a));
    high = std::max(LowByte(a), HighByte(a));
}

void TemperatureRange(int32_t b, int32_t c, int &low, int &high)
{
    low = std::min(LowHalfSigned(b), LowHalfSigned(c));
    high = std::max(LowHalfSigned(b), LowHalfSigned(c));
}

bool HasParamHalves(int code)
{
    return code == FuncCode::Spot || code == FuncCode::Temperature;
}

FuncParamSpec FuncParamRange(int code, int param, bool highHalf)
{
    constexpr int Reserved = 16;
    const FuncParamSpec hidden{false, 0, 0, 0};
    auto pick = [param](FuncParamSpec a, FuncParamSpec b, FuncParamSpec c) {
        return param == FuncParam::A ? a : param == FuncParam::B ? b : c;
    };
    switch (code) {
    case FuncCode::Spot:
        return pick({true, highHalf ? 11 : 10, 0, 255}, {true, 13, 0, 99999}, {true, 14, 0, 99999});
    case FuncCode::IgnoreArea:
        return pick({true, Reserved, 0, 255}, {true, Reserved, 0, 255}, {true, Reserved, 0, 255});
    case FuncCode::Positioning:
        return pick({true, 20, 1, 100}, {true, Reserved, 1, 32}, {true, Reserved, 1, 100});
    case FuncCode::BlackArea:
        return pick(hidden, {true, 11, 0, 255}, {true, 24, 0, 50000});
    case FuncCode::WhiteArea:
        return pick(hidden, {true, 10, 0, 255}, {true, 24, 0, 50000});
    case FuncCode::Similarity:
        return pick(hidden, {true, 362, 0, 100}, hidden);
    case FuncCode::WhiteCount:
        return pick({true, 22, 1, 100}, {true, 10, 0, 255}, {true, 522, 0, 100});
    case FuncCode::Temperature:
        if (highHalf)
            return pick({true, 573, -100, 100}, {true, 617, 1, 3}, {true, 574, -100, 100});
        return pick({true, 571, 0, 100}, {true, 569, -40, 600}, {true, 568, -40, 600});
    case FuncCode::AngleCorrection:
        return pick({true, 20, 1, 2}, {true, Reserved, 1, 2}, {true, Reserved, 1, 2});
    default:
        return pick({true, 22, 1, 10}, {true, 23, 0, 255}, {true, 24, 0, 1000});
    }
}

int FuncParamShown(int code, int param, bool highHalf, int32_t stored)
{
    if (code == FuncCode::Spot && param == FuncParam::A)
        return highHalf ? HighByte(stored) : LowByte(stored);
    if (code == FuncCode::Temperature) {
        if (highHalf)
            return param == FuncParam::B ? HighHalfUnsigned(stored) : HighHalfSigned(stored);
        return param == FuncParam::A ? LowHalfUnsigned(stored) : LowHalfSigned(stored);
    }
    return stored;
}

int32_t FuncParamStored(int code, int param, bool highHalf, int32_t stored, int value)
{
    if (code == FuncCode::Spot && param == FuncParam::A) {
        const uint32_t s = static_cast<uint32_t>(stored);
        const uint32_t v = static_cast<uint32_t>(value) & 0xFF;
        return static_cast<int32_t>(highHalf ? (s & ~0xFF00u) | (v << 8) : (s & ~0xFFu) | v);
    }
    if (code == FuncCode::Temperature)
        return highHalf ? PackHalves(value, LowHalfUnsigned(stored)) : PackHalves(HighHalfUnsigned(stored), value);
    return value;
}

// The ROI function codes in one place: names, the switches that offer them, the packed parameters,
// the slider ranges, the defaults, the default code for a new ROI and the next-code search.
#pragma once

#include <cstdint>

#include <QString>

class SysParam;
class CammerSingleton;

namespace FuncCode {
constexpr int Defect = 0;
constexpr int Spot = 1;
constexpr int IgnoreArea = 2;
constexpr int Positioning = 3;
constexpr int BlackArea = 4;
constexpr int WhiteArea = 5;
constexpr int Similarity = 6;
constexpr int WhiteCount = 7;
constexpr int DefectUnmeasured = 8;   // never offered
constexpr int Temperature = 9;
constexpr int AngleCorrection = 10;
constexpr int DefectVariant = 11;     // never offered
}  // namespace FuncCode

// Parameter index of a ROI: A (`minWH`), B (`sensitivity`), C (`area`).
namespace FuncParam {
constexpr int A = 0;
constexpr int B = 1;
constexpr int C = 2;
}  // namespace FuncParam

// Text row of the code's name on the parameter panel.
int FuncPanelTextRow(int code);
// The code's report name before translation (context "CammerWidget"), and translated.
const char *FuncReportSource(int code);
QString FuncReportName(int code);

// Whether the switches of the record offer the code; code 9 needs a thermal or the simulated camera.
bool IsFuncOffered(int code, const SysParam &param, bool thermalOrSimulated);
// How many codes are offered.
int OfferedFuncCount(const SysParam &param, bool thermalOrSimulated);
// The next offered code after `current` (8 and 11 are skipped, after 10 comes 0). Keeps `current`
// when no code is offered at all.
int NextFuncCode(int current, const SysParam &param, bool thermalOrSimulated);
// The code of a ROI being added to `position`: that of the position's last ROI, else the first offered
// of 1, 4, 5, 6, 7, else 9 with the temperature switch on a thermal or simulated camera, else 0.
int DefaultFuncCode(const CammerSingleton &record, int position, const SysParam &param, bool thermalOrSimulated);

enum class FuncDefaults { NewRoi, CodeChange };
// Sets A, B and C to the defaults of the code; a value the code leaves unchanged keeps its contents.
void ApplyFuncDefaults(int code, FuncDefaults when, const SysParam &param, int32_t &a, int32_t &b, int32_t &c);
// Parameters of a new ROI `roi` of `position` with `code`: copied from the ROI before it, or the new-ROI
// defaults when it is the first.
void InitNewRoiParams(CammerSingleton &record, int position, int roi, int code, const SysParam &param);
// The function button: moves the ROI at `slot` to the next offered code and sets its code-change
// defaults. False, and nothing changed, when no code is offered.
bool ChangeFuncCode(CammerSingleton &record, int slot, const SysParam &param, bool thermalOrSimulated);

// Packed parameters: code 1 keeps two grey limits in the bytes of A, code 9 two 16-bit values in each of
// A, B and C (value = high * 65536 + low).
inline int LowByte(int32_t v) { return v & 0xFF; }
inline int HighByte(int32_t v) { return (v >> 8) & 0xFF; }
inline int LowHalfUnsigned(int32_t v) { return v & 0xFFFF; }
inline int LowHalfSigned(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
inline int HighHalfUnsigned(int32_t v) { return (static_cast<uint32_t>(v) >> 16) & 0xFFFF; }
inline int HighHalfSigned(int32_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }
inline int32_t PackHalves(int high, int low)
{
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF));
}
// The grey range of a spot ROI: the smaller and the larger byte of A.
void SpotGreyRange(int32_t a, int &low, int &high);
// The temperature range of a code-9 ROI: the smaller and the larger signed low half of B and C.
void TemperatureRange(int32_t b, int32_t c, int &low, int &high);

// What a parameter slider offers for a code: hidden (`used` false: the slider keeps its setup and the
// value is not used), else the caption's text row and the range. `highHalf` selects the high byte or half
// of codes 1 and 9.
struct FuncParamSpec
{
    bool used;
    int textRow;
    int minimum;
    int maximum;
};
FuncParamSpec FuncParamRange(int code, int param, bool highHalf);
// Whether the code's parameters have halves that the panel switches between (codes 1 and 9).
bool HasParamHalves(int code);
// The value a slider shows for a stored parameter, and the stored parameter after the slider moved.
int FuncParamShown(int code, int param, bool highHalf, int32_t stored);
int32_t FuncParamStored(int code, int param, bool highHalf, int32_t stored, int value);

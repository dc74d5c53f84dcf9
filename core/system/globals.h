// Process-wide globals shared by the subsystems; created before main or by start-up, never destroyed.
#pragma once

#include <QString>

#include "core/system/languages.h"

class QMutex;
class SysParam;

constexpr int MaxCameras = 8;
constexpr int MaxPositions = 8;
constexpr int MaxRois = 50;
constexpr int TextTableSize = 8192;
constexpr int TextLanguages = Languages::Count;
constexpr int CameraSerialBytes = 100;
constexpr int StatusFlagCount = 256;

// Operator texts: row r in language l at r * TextLanguages + l (the languages' table gives the
// indexes).
extern QString TextTable[TextTableSize];
extern int LanguageIndex;

// The text of row `row` in the current language.
inline const QString &TextRow(int row) { return TextTable[row * TextLanguages + LanguageIndex]; }

extern SysParam *SysParamLive;
extern SysParam *SysParamEdit;

extern int CameraCount;   // cameras in use, 0..8
extern int DetectCount;   // detection positions in use, 2 or 4

// Run-time flags; see StatusFlag for the entries in use.
extern unsigned char StatusFlags[StatusFlagCount];
namespace StatusFlag {
// The safety door has opened since the cycle started: set by the IO port on the door's input, cleared at
// each cycle start; an alarm clear may ask for it.
constexpr int SafetyDoorOpened = 10;
// Pending-picture flags of camera c, position p, set by the cycle and cleared by the image saver.
constexpr int PendingNg(int camera, int position) { return 16 + 16 * camera + 2 * position; }
constexpr int PendingOk(int camera, int position) { return PendingNg(camera, position) + 1; }
}  // namespace StatusFlag

extern QMutex *IoMutex;
extern QMutex *FailImageMutex;

extern char CameraSerials[MaxCameras][CameraSerialBytes];
extern QString IoInputLabels[10];
extern QString IoOutputLabels[10];
extern QString IoSignalNames[18];
extern const float FrameRateScale[6];
extern bool GpioEnabled;

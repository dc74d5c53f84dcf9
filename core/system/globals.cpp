// Definitions of the process-wide globals.
#include "core/system/globals.h"

QString TextTable[TextTableSize];
int LanguageIndex = 0;
SysParam *SysParamLive = nullptr;
SysParam *SysParamEdit = nullptr;
int CameraCount = 0;
int DetectCount = 2;
unsigned char StatusFlags[StatusFlagCount] = {};
QMutex *IoMutex = nullptr;
QMutex *FailImageMutex = nullptr;
char CameraSerials[MaxCameras][CameraSerialBytes] = {};
QString IoInputLabels[10];
QString IoOutputLabels[10];
QString IoSignalNames[18];
const float FrameRateScale[6] = {1.0f, 0.66f, 0.5f, 0.33f, 0.25f, 0.125f};
bool GpioEnabled = true;

// Helpers that reach the panel PC's own hardware: the status LEDs (GPIO library), the screen backlight,
// the USB disk at "/mnt", and the one-second pauses of the restart and exit paths.
#pragma once

#include <QString>
#include <QStringList>

// 1 while the backlight is off, 0 while it is on; written only by SetBacklight, read by the main window.
extern int BacklightOff;

// The status LEDs' GPIO lines and levels: LED 3 shows the last verdict, LED 2 whether detection runs.
namespace Led {
constexpr int ResultGreen = 0;  // LED 3 green
constexpr int ResultRed = 1;    // LED 3 red
constexpr int RunGreen = 2;     // LED 2 green
constexpr int StopRed = 3;      // LED 2 red
constexpr int Count = 4;
constexpr int Lit = 0;
constexpr int Dark = 1;
}  // namespace Led

// Logs the LED colour and level, then writes GPIO line `line` (Led::ResultGreen .. Led::StopRed) at
// `level` (Led::Lit or Led::Dark).
void SetLed(int line, int level);

// Non-zero switches the backlight on, zero off (the "board/backlightFile" switch). True when the switch
// was written; BacklightOff follows only a written switch, so a panel without one is never taken for dark.
bool SetBacklight(int on);

// "/mnt" when a removable partition found by blkid (vfat, ntfs or exfat, not on the system disk) is now
// mounted there, otherwise empty.
QString FindUsbDisk();

// The removable partitions of a blkid listing that FindUsbDisk may mount, in listing order.
QStringList UsbDiskCandidates(const QString &blkidOutput);

// Blocks the calling thread for 1000 ms.
void SleepOneSecond();

// SleepOneSecond, then ends the process with `status` without destroying anything.
void SleepAndExit(int status);

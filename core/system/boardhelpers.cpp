// Status LEDs, backlight switch, USB disk and pauses, through the GPIO library and the OS actions.
#include "core/system/boardhelpers.h"

#include <QDebug>
#include <QFile>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/system/repeatlimiter.h"
#include "platform/gpiolibrary.h"
#include "platform/osactions.h"

// Switches the LEDs and the backlight, and finds and mounts a USB disk. FindUsbDisk takes the
// first device that UsbDiskCandidates accepts from the blkid listing, clears the mount point,
// mounts the device and then reads the mount table again to see whether it worked. The paths of
// the backlight file and the mount table can be changed in the settings.
int BacklightOff = 0;

namespace {
const QString UsbMountPoint = QStringLiteral("/mnt");
constexpr int CommandTimeoutMs = 1000;

QString MountsFile()
{
    return AppSettings::Value(QStringLiteral("board/mountsFile"), QStringLiteral("/proc/mounts")).toString();
}

bool ReadMounts(QString *text)
{
    QFile file(MountsFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(file.readAll());
    return true;
}
}  // namespace

void SetLed(int line, int level)
{
    // The order must follow the numbers in Led, as the line is the index.
    static const char *const names[Led::Count] = {"LED 3 绿色", "LED 3 红色", "LED 2 绿色", "LED 2 红色"};
    if (line >= 0 && line < Led::Count)
        qInfo() << names[line] << level;
    if (!GpioEnabled) {
        qInfo() << "LD GPIO J6412 LED 因初始化失败, 导致写入失败";
        return;
    }
    if (GpioLibrary::Write(static_cast<uint8_t>(line), static_cast<uint8_t>(level)) != 1)
        qInfo() << "LED 写入失败";
}

bool SetBacklight(int on)
{
    const QString path = AppSettings::Value(QStringLiteral("board/backlightFile"),
                                            QStringLiteral("/sys/class/backlight/intel_backlight/bl_power"))
                             .toString();
    QFile file(path);
    // A written 0 means on and 1 off, the reverse of the parameter. Each text is 2 bytes with its
    // line end, and flush brings a refusal by the device to light here instead of at close.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(on ? "0\n" : "1\n") != 2
        || !file.flush()) {
        // Panels without the switch would repeat this on every verdict: say it once.
        static RepeatLimiter said;
        if (said.First(QStringLiteral("backlight")))
            qWarning().noquote() << "cannot switch the backlight through" << path << ":" << file.errorString();
        return false;
    }
    BacklightOff = on ? 0 : 1;
    return true;
}

// Needs the ext4 line ahead of the USB lines, since nothing is accepted before the system disk is
// known. After /dev/sda2 with ext4 the disk is /dev/sda: /dev/sda1 with vfat contains that text
// and is left out, /dev/sdb1 is accepted.
QStringList UsbDiskCandidates(const QString &blkidOutput)
{
    QString systemDisk;
    QStringList candidates;
    for (const QString &line : blkidOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString device = line.section(QLatin1Char(':'), 0, 0);
        if (line.contains(QLatin1String("TYPE=\"ext4\""))) {
            systemDisk = device;
            while (!systemDisk.isEmpty() && systemDisk.back().isDigit())
                systemDisk.chop(1);
        } else if (line.contains(QLatin1String("TYPE=\"vfat\"")) || line.contains(QLatin1String("TYPE=\"ntfs\""))
                   || line.contains(QLatin1String("TYPE=\"exfat\""))) {
            if (!systemDisk.isEmpty() && !device.contains(systemDisk))
                candidates << device;
        }
    }
    return candidates;
}

QString FindUsbDisk()
{
    OsActions *os = OsActions::instance();
    const OsActions::Result listing = os->Run(QStringLiteral("blkid"), {}, CommandTimeoutMs, OsActions::Local);
    const QString text = QString::fromUtf8(listing.output);
    if (text.isEmpty())
        return QString();
    const QStringList candidates = UsbDiskCandidates(text);
    if (candidates.isEmpty())
        return QString();
    const QString device = candidates.first();
    QString mounts;
    if (!ReadMounts(&mounts))
        return QString();
    // Mounts can lie on top of each other and each umount takes off one, so two lines naming the
    // mount point lead to two calls.
    const int mounted = mounts.split(QLatin1Char('\n')).filter(UsbMountPoint).size();
    for (int i = 0; i < mounted; ++i)
        os->Umount(UsbMountPoint, CommandTimeoutMs);
    os->Mount(device, UsbMountPoint, CommandTimeoutMs);
    if (!ReadMounts(&mounts))
        return QString();
    // The mount table decides, not the result of Mount: an entry starting with /dev/sdb1 /mnt
    // counts as success for /dev/sdb1.
    return mounts.contains(device + QLatin1Char(' ') + UsbMountPoint) ? UsbMountPoint : QString();
}

void SleepOneSecond() { OsActions::instance()->Sleep(1000); }

void SleepAndExit(int status)
{
    SleepOneSecond();
    OsActions::instance()->Exit(status);
}

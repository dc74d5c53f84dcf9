// The maintenance steps both settings screens share that move packages and data: the export to a USB
// disk, the update from a USB disk, the factory restore and the version library; the updates and the
// factory restore need the service level.
#include "settings/maintenance/settingsupdates.h"

#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "platform/osactions.h"
#include "settings/settingshost.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/maintenance/updatedownload.h"
#include "widgets/usbfilechooser.h"
#include "settings/maintenance/usbmaintenance.h"
#include "settings/maintenance/versiondownloaddialog.h"
#include "widgets/kitglobals.h"

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("AdvanceParamWidget", text);
}
}  // namespace

namespace {
// The USB disk at "/mnt", asking to insert one until it is found or the operator gives up.
QString UsbDisk()
{
    QString disk;
    while ((disk = FindUsbDisk()).isEmpty()) {
        if (!SettingsMaintenance::Ask(TextRow(320)))
            return QString();
    }
    return disk;
}

// Operator texts of the factory restore's outcomes.
constexpr int TextFactoryPlaced = 630;
constexpr int TextFactoryAlreadyWaiting = 631;
constexpr int TextFactoryMissing = 632;
constexpr int TextFactoryCopyFailed = 633;

bool FromWizard(QWidget *parent) { return parent && parent->inherits("WizardParaWidget"); }

// The settings dialog's chooser writes in 20 points; the wizard, larger on a wide screen, in 30.
int ChooserPointSize(QWidget *parent) { return FromWizard(parent) && ScreenWidth > 800 ? 30 : 20; }
}  // namespace

QString SettingsUpdates::InstallFolder()
{
    return UpdateDownload::InstallFolder();
}

void SettingsUpdates::ExportToUsb()
{
    if (!SettingsMaintenance::Ask(TextRow(324)))
        return;
    const QString disk = UsbDisk();
    if (disk.isEmpty())
        return;
    UsbMaintenance usb(disk, InstallFolder());
    switch (usb.Export(CameraCount, DetectCount)) {
    case UsbMaintenance::Outcome::Done:
        SettingsMaintenance::Notice(TextRow(147));
        break;
    case UsbMaintenance::Outcome::UmountFailed:
        SettingsMaintenance::Notice(TextRow(147) + Tr("\n但U盘未能卸载，请稍后再拔出！"));
        break;
    case UsbMaintenance::Outcome::CleanFailed:
        SettingsMaintenance::Notice(TextRow(147) + Tr("\n但部分原始图片未能清除！"));
        break;
    case UsbMaintenance::Outcome::NoRoom:
    case UsbMaintenance::Outcome::DiskFull:
        SettingsMaintenance::Notice(ExportNoRoomText(usb.NeededBytes(), usb.FreeBytes()));
        break;
    case UsbMaintenance::Outcome::CopyFailed:
        SettingsMaintenance::Notice(usb.CopyError().isEmpty() ? Tr("导出失败！本机数据未删除。")
                                                              : Tr("导出失败：%1\n本机数据未删除。").arg(usb.CopyError()));
        break;
    default:
        SettingsMaintenance::Notice(Tr("导出失败！本机数据未删除。"));
        break;
    }
}

QString SettingsUpdates::Megabytes(qint64 bytes, bool roundUp)
{
    // Tenths of a megabyte: what is needed rounded up, what is free rounded down, so the one never
    // reads as fitting into the other when it does not.
    const double tenths = double(bytes) * 10.0 / (1024.0 * 1024.0);
    return QStringLiteral("%1 MB").arg(QString::number((roundUp ? std::ceil(tenths) : std::floor(tenths)) / 10.0, 'f', 1));
}

QString SettingsUpdates::ExportNoRoomText(qint64 needed, qint64 free)
{
    if (free < 0)
        return Tr("U盘已满，导出需要%1。\n导出失败！本机数据未删除。").arg(Megabytes(needed, true));
    return Tr("U盘已满：导出需要%1，U盘只有%2可用。\n导出失败！本机数据未删除。")
        .arg(Megabytes(needed, true), Megabytes(free, false));
}

QString SettingsUpdates::RefusalText(UsbMaintenance::Outcome outcome)
{
    switch (outcome) {
    case UsbMaintenance::Outcome::ChecksumUnreadable:
        return Tr("更新包的校验值无法读取，未更新！");
    case UsbMaintenance::Outcome::ChecksumMismatch:
        return Tr("更新包与校验值不符，未更新！");
    case UsbMaintenance::Outcome::BadArchive:
        return Tr("更新包已损坏，未更新！");
    case UsbMaintenance::Outcome::UnsafeArchive:
        return Tr("更新包含有不安全的路径，未更新！");
    default:
        return Tr("更新包复制失败！");
    }
}

void SettingsUpdates::UpdateFromUsb(QWidget *parent)
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    const QString disk = UsbDisk();
    if (disk.isEmpty())
        return;
    const QString title = QCoreApplication::translate(FromWizard(parent) ? "WizardParaWidget" : "AdvanceParamWidget",
                                                      "选择投影数据文件目录");
    UsbFileChooser chooser(parent, title, disk, ChooserPointSize(parent));
    chooser.setFixedSize(ScreenWidth - 50, ScreenHeight - 100);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString selected = chooser.selectedFiles().first();
    if (selected.size() < 3 || UsbMaintenance::UsbDropName(QFileInfo(selected).fileName()).isEmpty()) {
        SettingsMaintenance::Warn(Tr("请选择U盘上的更新包（.tar.gz、.tar.xz 或 .rar）！"));
        return;
    }
    if (!SettingsMaintenance::Ask(TextRow(323)))
        return;
    SleepOneSecond();
    UsbMaintenance usb(disk, InstallFolder());
    UsbMaintenance::Outcome placed = usb.PlaceUsbPackage(selected);
    if (placed == UsbMaintenance::Outcome::Unverified) {
        if (!SettingsMaintenance::Ask(Tr("此更新包旁没有校验值（.sha256），确定要更新？")))
            return;
        placed = usb.PlaceUsbPackage(selected, true);
    }
    if (placed != UsbMaintenance::Outcome::Done) {
        SettingsMaintenance::Warn(RefusalText(placed));
        return;
    }
    OsActions::instance()->Sleep(300);
    SettingsHost::Instance()->FlushAll();
}

void SettingsUpdates::RestoreFactorySet()
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    if (!SettingsMaintenance::Ask(TextRow(551) + QStringLiteral("?")))
        return;
    UsbMaintenance usb(QString(), InstallFolder());
    const UsbMaintenance::Outcome placed = usb.PlaceFactoryArchive();
    const QString text = FactoryRestoreText(placed);
    SettingsHost::Instance()->InsertRecord(text);
    if (placed == UsbMaintenance::Outcome::Done)
        UsbMaintenance::FactoryRestoreTold(InstallFolder());
    if (placed == UsbMaintenance::Outcome::Done)
        SettingsMaintenance::Notice(text);
    else
        SettingsMaintenance::Warn(text);
}

QString SettingsUpdates::FactoryRestoreText(UsbMaintenance::Outcome outcome)
{
    switch (outcome) {
    case UsbMaintenance::Outcome::Done:
        return TextRow(TextFactoryPlaced);
    case UsbMaintenance::Outcome::AlreadyWaiting:
        return TextRow(TextFactoryAlreadyWaiting);
    case UsbMaintenance::Outcome::Missing:
        return TextRow(TextFactoryMissing).arg(QString::fromLatin1(UsbMaintenance::FactoryArchive));
    default:
        return TextRow(TextFactoryCopyFailed).arg(InstallFolder());
    }
}

void SettingsUpdates::OpenVersionLibrary(QPushButton *button)
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    // Parentless, so the warning box is a window of its own rather than drawn inside the tab.
    VersionDownloadDialog::Open(button, nullptr);
}

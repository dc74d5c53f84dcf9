// The maintenance steps both settings screens share that move packages and data: the export to a USB
// disk, the update from a USB disk, the factory restore and the version library; the updates and the
// factory restore need the service level.
#include "settings/settingsupdates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "platform/osactions.h"
#include "settings/settingshost.h"
#include "settings/settingsmaintenance.h"
#include "settings/usbmaintenance.h"
#include "settings/versiondownloaddialog.h"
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
}  // namespace

QString SettingsUpdates::InstallFolder()
{
    return QDir::currentPath();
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
    default:
        SettingsMaintenance::Notice(Tr("导出失败！本机数据未删除。"));
        break;
    }
}

void SettingsUpdates::UpdateFromUsb(QWidget *parent)
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    const QString disk = UsbDisk();
    if (disk.isEmpty())
        return;
    QFileDialog chooser(parent, Tr("选择投影数据文件目录"), disk);
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setViewMode(QFileDialog::List);
    chooser.setNameFilter(QStringLiteral("*.tar.gz *.tar.xz *.rar"));
    chooser.setFixedSize(ScreenWidth - 50, ScreenHeight - 100);
    chooser.setFont(QFont(QStringLiteral("SimHei"), 20));
    // The chooser stays on the disk.
    const QString root = QFileInfo(disk).canonicalFilePath();
    QObject::connect(&chooser, &QFileDialog::directoryEntered, &chooser, [&chooser, disk, root](const QString &folder) {
        const QString entered = QFileInfo(folder).canonicalFilePath();
        if (entered != root && !entered.startsWith(root + QLatin1Char('/')))
            chooser.setDirectory(disk);
    });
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
    if (usb.PlaceUsbPackage(selected) != UsbMaintenance::Outcome::Done) {
        SettingsMaintenance::Warn(Tr("更新包复制失败！"));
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
    usb.PlaceFactoryArchive();
}

void SettingsUpdates::OpenVersionLibrary(QPushButton *button)
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    // Parentless, so the warning box is a window of its own rather than drawn inside the tab.
    VersionDownloadDialog::Open(button, nullptr);
}

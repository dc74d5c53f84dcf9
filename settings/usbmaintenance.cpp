// USB export, USB update and factory restore on given folders; the disk commands go through OsActions.
#include "settings/usbmaintenance.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/plant/parametergroupswitch.h"
#include "platform/osactions.h"

namespace {
constexpr int UmountTimeoutMs = 30000;

bool Inside(const QString &path, const QString &folder)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}
}  // namespace

UsbMaintenance::UsbMaintenance(const QString &usbRoot, const QString &installFolder)
    : usbRoot_(QDir::cleanPath(usbRoot)), installFolder_(QDir::cleanPath(installFolder))
{
}

UsbMaintenance::Outcome UsbMaintenance::Export(int cameraCount, int detectCount, const QDateTime &now)
{
    exportFolder_ = usbRoot_ + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
    if (!QDir().mkpath(exportFolder_)) {
        qWarning().noquote() << "export: cannot make" << exportFolder_;
        return Outcome::FolderFailed;
    }
    const QString target = exportFolder_ + QLatin1Char('/') + QFileInfo(installFolder_).fileName();
    if (!copy_.CopyTree(installFolder_, target)) {
        qWarning().noquote() << "export to" << exportFolder_ << "failed; no data removed";
        return Outcome::CopyFailed;
    }
    OsActions *os = OsActions::instance();
    if (!os->Sync()) {
        qWarning().noquote() << "export: sync failed; no data removed";
        return Outcome::SyncFailed;
    }
    bool cleaned = true;
    for (int c = 0; c < cameraCount; ++c) {
        for (int p = 0; p < detectCount; ++p)
            cleaned = FolderCopy::EmptyFolder(QStringLiteral("./originalimage/") + ParameterGroupSwitch::TemplateFolder(c, p))
                      && cleaned;
    }
    if (!os->Umount(usbRoot_, UmountTimeoutMs)) {
        qWarning().noquote() << "export: cannot release" << usbRoot_;
        return Outcome::UmountFailed;
    }
    return cleaned ? Outcome::Done : Outcome::CleanFailed;
}

QString UsbMaintenance::UsbDropName(const QString &fileName)
{
    for (const char *ext : {".tar.gz", ".tar.xz", ".rar"}) {
        const QString extension = QString::fromLatin1(ext);
        if (fileName.endsWith(extension) && fileName.size() > extension.size())
            return QStringLiteral("newupdate") + extension;
    }
    return QString();
}

UsbMaintenance::Outcome UsbMaintenance::PlaceUsbPackage(const QString &path)
{
    if (!Inside(path, usbRoot_) || !QFileInfo(path).isFile()) {
        qWarning().noquote() << "update: " << path << "is no file on the USB disk" << usbRoot_;
        return Outcome::NotOnDisk;
    }
    const QString drop = UsbDropName(QFileInfo(path).fileName());
    if (drop.isEmpty())
        return Outcome::NoPackageName;
    const QString target = installFolder_ + QLatin1Char('/') + drop;
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!copy_.CopyFile(path, part)) {
        QFile::remove(part);
        return Outcome::CopyFailed;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        qWarning().noquote() << "update: cannot replace" << target;
        QFile::remove(part);
        return Outcome::CopyFailed;
    }
    if (!QFile::rename(part, target)) {
        qWarning().noquote() << "update: cannot place" << target;
        QFile::remove(part);
        return Outcome::CopyFailed;
    }
    return Outcome::Done;
}

UsbMaintenance::Outcome UsbMaintenance::PlaceFactoryArchive()
{
    const QString archive = QStringLiteral("paraGroup/default/20clearsh.tar.gz");
    const QString target = installFolder_ + QStringLiteral("/newupdate.tar.gz");
    if (QFileInfo::exists(target))
        return Outcome::AlreadyWaiting;
    if (!QFileInfo(archive).isFile()) {
        qWarning().noquote() << "factory restore: no" << archive;
        return Outcome::Missing;
    }
    if (!QFile::copy(archive, target)) {
        qWarning().noquote() << "factory restore: cannot copy" << archive << "to" << target;
        QFile::remove(target);
        return Outcome::CopyFailed;
    }
    return Outcome::Done;
}

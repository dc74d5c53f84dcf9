// USB export, USB update and factory restore on given folders; the disk commands go through OsActions.
#include "settings/maintenance/usbmaintenance.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>

#include "core/system/statefile.h"
#include "plant/parametergroupswitch.h"
#include "platform/appsettings.h"
#include "platform/osactions.h"
#include "settings/maintenance/packagecheck.h"

namespace {
constexpr int UmountTimeoutMs = 30000;
constexpr qint64 MaxChecksumFileBytes = 4096;
const char *const SettingsFile = "monitor.ini";

bool Inside(const QString &path, const QString &folder)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}
}  // namespace

UsbMaintenance::UsbMaintenance(const QString &usbRoot, const QString &installFolder)
    : usbRoot_(QDir::cleanPath(usbRoot)), installFolder_(QDir::cleanPath(installFolder)),
      freeSpace_([](const QString &path) {
          const QStorageInfo disk(path);
          return disk.isValid() && disk.isReady() ? disk.bytesAvailable() : qint64(-1);
      })
{
}

bool UsbMaintenance::IsSecretSetting(const QString &key)
{
    const QString name = key.section(QLatin1Char('/'), -1).trimmed().toLower();
    for (const char *word : {"password", "passwd", "secret", "token", "hash"}) {
        if (name.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool UsbMaintenance::WriteWithoutSecrets(const QString &from, const QString &to)
{
    // Read and written by the reader the program itself uses, so line ends, escaped key names and
    // continued lines mean here what they mean to the program: a key it reads as a secret is left out
    // however the file spells it.
    QFile probe(from);
    if (!probe.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "export: cannot read" << from << ":" << probe.errorString();
        return false;
    }
    probe.close();
    const QSettings in(from, QSettings::IniFormat);
    if (in.status() != QSettings::NoError) {
        qWarning().noquote() << "export: cannot read" << from << "as settings";
        return false;
    }
    QFile::remove(to);
    QSettings out(to, QSettings::IniFormat);
    for (const QString &key : in.allKeys()) {
        if (IsSecretSetting(key))
            continue;
        QVariant value = in.value(key);
        // The reader ends a value at ";"; the program refuses such a value where it matters (the Modbus
        // writers) by its raw text, so the copy keeps the whole text for the restored panel to refuse too.
        const QString raw = AppSettings::RawText(key, from);
        if (raw.contains(QLatin1Char(';')) && !value.toString().contains(QLatin1Char(';')))
            value = raw;
        out.setValue(key, value);
    }
    out.sync();
    if (out.status() != QSettings::NoError) {
        qWarning().noquote() << "export: cannot write" << to;
        return false;
    }
    return true;
}

void UsbMaintenance::RemoveUnfinishedCopies() const
{
    // Only the export's own names: "<yyyy-MM-dd_hh.mm.ss>.unfinished", directly on the disk.
    static const QRegularExpression name(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.unfinished$"));
    const QFileInfoList entries = QDir(usbRoot_).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!name.match(entry.fileName()).hasMatch())
            continue;
        // A link is removed itself, never what it leads to.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (removed)
            qInfo().noquote() << "export: removed" << entry.filePath() << "left by an interrupted export";
        else
            qWarning().noquote() << "export: cannot remove" << entry.filePath() << "left by an interrupted export";
    }
}

UsbMaintenance::Outcome UsbMaintenance::Export(int cameraCount, int detectCount, const QDateTime &now)
{
    exportFolder_ = usbRoot_ + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss"));
    const QString unfinished = exportFolder_ + QLatin1String(UnfinishedSuffix);
    RemoveUnfinishedCopies();
    const QString settingsFile =
        QFileInfo(installFolder_ + QLatin1Char('/') + QLatin1String(SettingsFile)).absoluteFilePath();
    // The size of what is exported is known: an export that cannot fit is not begun.
    neededBytes_ = FolderCopy::TreeSize(installFolder_, {settingsFile}) + QFileInfo(settingsFile).size();
    freeBytes_ = freeSpace_(usbRoot_);
    if (freeBytes_ >= 0 && freeBytes_ < neededBytes_) {
        qWarning().noquote() << "export: the USB disk" << usbRoot_ << "has" << freeBytes_ << "bytes free," << neededBytes_
                             << "needed; nothing copied";
        return Outcome::NoRoom;
    }
    if (QFileInfo::exists(exportFolder_) || !QDir().mkpath(unfinished)) {
        qWarning().noquote() << "export: cannot make" << unfinished << "for" << exportFolder_;
        return Outcome::FolderFailed;
    }
    const QString target = unfinished + QLatin1Char('/') + QFileInfo(installFolder_).fileName();
    copyError_.clear();
    if (!copy_.CopyTree(installFolder_, target, {settingsFile}) || !CopySettings(settingsFile, target)) {
        copyError_ = copy_.LastError();
        const bool full = copy_.LastFull();
        // A half copy only takes the disk's room: it goes at once, not at the next export.
        if (!QDir(unfinished).removeRecursively())
            qWarning().noquote() << "export: cannot remove the unfinished copy" << unfinished;
        freeBytes_ = freeSpace_(usbRoot_);
        qWarning().noquote() << "export to" << unfinished << "failed" << (full ? "(the USB disk is full)" : "")
                             << "; the copy removed, no data removed";
        return full ? Outcome::DiskFull : Outcome::CopyFailed;
    }
    OsActions *os = OsActions::instance();
    if (!os->Sync()) {
        qWarning().noquote() << "export: sync failed; no data removed";
        return Outcome::SyncFailed;
    }
    if (!QDir().rename(unfinished, exportFolder_)) {
        qWarning().noquote() << "export: cannot rename" << unfinished << "to" << exportFolder_ << "; no data removed";
        return Outcome::FolderFailed;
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

bool UsbMaintenance::CopySettings(const QString &settings, const QString &target) const
{
    if (!QFileInfo::exists(settings))
        return true;
    return WriteWithoutSecrets(settings, target + QLatin1Char('/') + QLatin1String(SettingsFile));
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

UsbMaintenance::Outcome UsbMaintenance::PlaceUsbPackage(const QString &path, bool unverifiedConfirmed)
{
    if (!Inside(path, usbRoot_) || !QFileInfo(path).isFile()) {
        qWarning().noquote() << "update: " << path << "is no file on the USB disk" << usbRoot_;
        return Outcome::NotOnDisk;
    }
    const QString drop = UsbDropName(QFileInfo(path).fileName());
    if (drop.isEmpty())
        return Outcome::NoPackageName;
    QByteArray expected;
    QFile checksum(path + QStringLiteral(".sha256"));
    if (checksum.exists()) {
        if (!Inside(checksum.fileName(), usbRoot_) || !checksum.open(QIODevice::ReadOnly)
            || (expected = PackageCheck::ParseDigest(checksum.read(MaxChecksumFileBytes))).isEmpty()) {
            qWarning().noquote() << "update:" << checksum.fileName() << "holds no readable checksum; not updated";
            return Outcome::ChecksumUnreadable;
        }
    } else if (!unverifiedConfirmed) {
        return Outcome::Unverified;
    }
    const QString target = installFolder_ + QLatin1Char('/') + drop;
    // Hidden and not named "newupdate.*", so the installer never takes a half copy for a package.
    const QString part = installFolder_ + QStringLiteral("/.usbupdate.part");
    QFile::remove(part);
    if (!copy_.CopyFile(path, part)) {
        QFile::remove(part);
        return Outcome::CopyFailed;
    }
    // The copy is what gets installed, so the copy is what is checked.
    const Outcome checked = CheckCopy(part, drop.mid(int(qstrlen("newupdate"))), expected);
    if (checked != Outcome::Done) {
        QFile::remove(part);
        return checked;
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
    qInfo().noquote() << "update: placed" << path << "as" << target
                      << (expected.isEmpty() ? "(unverified, confirmed)" : "(checksum verified)");
    return Outcome::Done;
}

UsbMaintenance::Outcome UsbMaintenance::CheckCopy(const QString &copy, const QString &extension,
                                                  const QByteArray &expected) const
{
    if (!expected.isEmpty()) {
        QFile file(copy);
        const QByteArray digest = file.open(QIODevice::ReadOnly) ? PackageCheck::Digest(&file) : QByteArray();
        if (digest != expected) {
            qWarning().noquote() << "update:" << copy << "does not match its checksum: sha256" << digest << "expected"
                                 << expected << "; not updated";
            return Outcome::ChecksumMismatch;
        }
    }
    QString why;
    switch (PackageCheck::CheckListing(copy, extension, &why)) {
    case PackageCheck::Listing::Clean:
        return Outcome::Done;
    case PackageCheck::Listing::Fails:
        qWarning().noquote() << "update:" << copy << "does not list cleanly:" << why << "; not updated";
        return Outcome::BadArchive;
    case PackageCheck::Listing::Unsafe:
        qWarning().noquote() << "update:" << copy << "refused:" << why;
        return Outcome::UnsafeArchive;
    }
    return Outcome::BadArchive;
}

bool UsbMaintenance::FactoryRestoreUntold(const QString &installFolder)
{
    const QString note = installFolder + QLatin1Char('/') + QString::fromLatin1(FactoryRestoreNote);
    if (!QFileInfo::exists(note))
        return false;
    const QString part = installFolder + QStringLiteral("/.factoryrestore.part");
    if (!QFileInfo::exists(part))
        return true;
    qWarning().noquote() << "factory restore: a restore was cut off before its archive was placed; nothing was placed";
    QFile::remove(part);
    FactoryRestoreTold(installFolder);
    return false;
}

void UsbMaintenance::FactoryRestoreTold(const QString &installFolder)
{
    const QString note = installFolder + QLatin1Char('/') + QString::fromLatin1(FactoryRestoreNote);
    if (!QFile::remove(note) && QFileInfo::exists(note))
        qWarning().noquote() << "cannot remove" << note << "; the factory restore is told again";
}

UsbMaintenance::Outcome UsbMaintenance::PlaceFactoryArchive()
{
    const QString archive = QString::fromLatin1(FactoryArchive);
    const QString target = installFolder_ + QStringLiteral("/newupdate.tar.gz");
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        qWarning().noquote() << "factory restore:" << target << "waits already; the factory set is not placed";
        return Outcome::AlreadyWaiting;
    }
    if (!QFileInfo(archive).isFile()) {
        qWarning().noquote() << "factory restore: no" << archive;
        return Outcome::Missing;
    }
    // Copied under a hidden name first, so the installer never takes a half copy for the package.
    const QString part = installFolder_ + QStringLiteral("/.factoryrestore.part");
    const QString note = installFolder_ + QLatin1Char('/') + QString::fromLatin1(FactoryRestoreNote);
    QFile::remove(part);
    // The note comes after the copy and before its rename: while the half copy is there, the archive was
    // not placed, whatever the note says.
    if (!copy_.CopyFile(archive, part) || !WriteStateFile(note, QByteArray()) || !QFile::rename(part, target)) {
        qWarning().noquote() << "factory restore: cannot copy" << archive << "to" << target;
        QFile::remove(part);
        QFile::remove(note);
        return Outcome::CopyFailed;
    }
    qInfo().noquote() << "factory restore: placed" << archive << "as" << target;
    return Outcome::Done;
}

// Update package download into place by temporary file and rename; every command's result is checked.
#include "settings/maintenance/updatedownload.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "core/system/logmanager.h"
#include "platform/osactions.h"
#include "settings/maintenance/httpget.h"
#include "settings/maintenance/packagecheck.h"
#include "settings/maintenance/updatelisting.h"

namespace {
// Applies to the ".sha256" request alone; the package download uses timeoutMs_ from the
// constructor.
constexpr int ChecksumTimeoutMs = 5000;
// Ten minutes, passed to the tar run in MakeBackup that packs the whole installation folder.
constexpr int TarTimeoutMs = 600000;
// Left free beside the package for the backup archive's start and the program's own files.
constexpr qint64 SpareBytes = 16 * 1024 * 1024;

// cleanPath drops a trailing slash first. For "/opt/app/" this gives "/opt" and FolderName gives
// "app"; uncleaned, QFileInfo would return "/opt/app" and an empty name.
QString Parent(const QString &folder) { return QFileInfo(QDir::cleanPath(folder)).absolutePath(); }
QString FolderName(const QString &folder) { return QFileInfo(QDir::cleanPath(folder)).fileName(); }
}  // namespace

// Nothing is requested here; the network is first used in FetchChecksum or Run. QStorageInfo
// reports -1 for a folder it cannot resolve, which Run takes as "free space unknown".
UpdateDownload::UpdateDownload(const QString &name, const QUrl &address, const QString &installFolder,
                               qint64 maxBytes, int timeoutMs)
    : name_(name), address_(address), installFolder_(QDir::cleanPath(installFolder)), maxBytes_(maxBytes),
      timeoutMs_(timeoutMs), network_(std::make_unique<QNetworkAccessManager>()),
      freeSpace_([](const QString &folder) { return QStorageInfo(folder).bytesAvailable(); })
{
}

QString UpdateDownload::InstallFolder()
{
    // Read anew at each call, while an UpdateDownload keeps the folder it was constructed with
    // even if the working folder changes later.
    return QDir::currentPath();
}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the complete type to delete it.
UpdateDownload::~UpdateDownload() = default;

QString UpdateDownload::DropFile() const
{
    // "zq5-a.tar.gz" gives "newupdate.tar.gz". A name without a package extension would give a
    // bare "newupdate", but Run returns before it gets that far.
    return installFolder_ + QStringLiteral("/newupdate") + UpdateListing::PackageExtension(name_);
}

QString UpdateDownload::OutcomeText(Outcome outcome)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when an Outcome is added.
    switch (outcome) {
    case Outcome::Placed: return QStringLiteral("placed");
    case Outcome::NoExtension: return QStringLiteral("no package extension");
    case Outcome::Unverified: return QStringLiteral("unverified package not confirmed");
    case Outcome::ChecksumUnreadable: return QStringLiteral("checksum unreadable");
    case Outcome::NetworkError: return QStringLiteral("network error");
    case Outcome::TooLarge: return QStringLiteral("package too large");
    case Outcome::DiskFull: return QStringLiteral("disk full");
    case Outcome::Truncated: return QStringLiteral("transfer incomplete");
    case Outcome::ChecksumMismatch: return QStringLiteral("checksum mismatch");
    case Outcome::BadArchive: return QStringLiteral("archive does not list");
    case Outcome::UnsafeArchive: return QStringLiteral("archive entry outside its folder");
    case Outcome::BackupFailed: return QStringLiteral("backup archive failed");
    case Outcome::RemoveFailed: return QStringLiteral("old drop file not removed");
    case Outcome::DropFileFailed: return QStringLiteral("drop file not written");
    }
    return QString();
}

UpdateDownload::Checksum UpdateDownload::FetchChecksum()
{
    // Set before the request, so Run does not ask again after a failure. Calling this method again
    // does repeat the request and replaces the earlier answer.
    checksumRead_ = true;
    expected_.clear();
    QUrl address = address_;
    // The suffix goes onto the path, so a query in the address stays behind it. Reading the path
    // encoded and setting it in strict mode keeps escapes such as "%20" as they are.
    address.setPath(address_.path(QUrl::FullyEncoded) + QStringLiteral(".sha256"), QUrl::StrictMode);
    const HttpGet::Result reply = HttpGet::Get(network_.get(), address, ChecksumTimeoutMs, 4096);
    // Lets Run tell a server that gave no answer (NetworkError) from one that answered with
    // something unusable (ChecksumUnreadable).
    checksumUnanswered_ = !reply.finished || reply.status == 0;
    // Only a completed 404 counts as "no checksum". If a timeout or a server error counted too, a
    // failed request would turn a package that has a checksum into one the operator may simply
    // confirm.
    if (reply.finished && reply.status == 404) {
        checksum_ = Checksum::Absent;
        return checksum_;
    }
    const QByteArray digest = reply.ok ? PackageCheck::ParseDigest(reply.body) : QByteArray();
    if (digest.isEmpty()) {
        qWarning().noquote() << "checksum of" << name_ << "unreadable:" << (reply.ok ? QStringLiteral("no digest") : reply.error);
        checksum_ = Checksum::Unreadable;
        return checksum_;
    }
    expected_ = digest;
    checksum_ = Checksum::Present;
    return checksum_;
}

bool UpdateDownload::MakeBackup()
{
    backupFile_.clear();
    // With no folder there is nothing to save: this counts as success and leaves backupFile_
    // empty.
    if (!QFileInfo(installFolder_).isDir())
        return true;
    const QString archive = Parent(installFolder_) + QLatin1Char('/') + FolderName(installFolder_) + QLatin1Char('-')
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh:mm:ss"))
                            + QStringLiteral(".tar.gz");
    // The time holds ":", which tar would take for a remote host without --force-local. The log folders
    // are written all the time by the program itself and never restored: they stay out, taken literally.
    QStringList arguments{QStringLiteral("--force-local"), QStringLiteral("-zcf"), archive, QStringLiteral("--anchored"),
                          QStringLiteral("--no-wildcards")};
    // tar matches these patterns against member names, which start with the folder's own name
    // because of the -C below. For "/opt/app" and a log folder "logs" the pattern is therefore
    // "app/logs".
    for (const char *folder : {LogManager::LogFolder, LogManager::StdoutFolder})
        arguments << QStringLiteral("--exclude=%1/%2").arg(FolderName(installFolder_), QDir::cleanPath(QLatin1String(folder)));
    arguments << QStringLiteral("-C") << Parent(installFolder_) << FolderName(installFolder_);
    const OsActions::Result result = OsActions::instance()->Run(QStringLiteral("tar"), arguments, TarTimeoutMs,
                                                                OsActions::Local);
    // Exit code 1 is tar's "some files differ": a file changed while it was read (a picture being saved)
    // and is in the archive as read. A file that could not be read at all is exit code 2.
    const bool differs = result.finished && result.exitCode == 1;
    // A good exit code is not enough, the archive must also exist as a file. On failure the
    // partial archive is removed, so it neither takes up disk space nor passes for a backup later.
    if (!result.finished || (result.exitCode != 0 && !differs) || !QFileInfo(archive).isFile()) {
        qWarning().noquote() << "backup archive" << archive << "failed, exit code" << result.exitCode << ":"
                             << result.output.left(500);
        QFile::remove(archive);
        return false;
    }
    if (differs)
        WarnChanged(archive, result.output);
    // Set only after success; DeleteOldBackups uses it to spare the new archive.
    backupFile_ = archive;
    return true;
}

QStringList UpdateDownload::ChangedWhileRead(const QByteArray &tarOutput)
{
    // "[/usr/bin/]tar: <file>: <message>", tar named as it was started, the file as the archive names it.
    static const QRegularExpression message(QStringLiteral("^(?:\\S*/)?tar: (.+): ([^:]+)$"));
    QStringList lines;
    for (const QByteArray &line : tarOutput.split('\n')) {
        // The first group is greedy and the second holds no colon, so the split falls at the last
        // ": ". "tar: app/a: b.jpg: file changed as we read it" yields "app/a: b.jpg (file changed
        // as we read it)". A line with no second colon, such as tar's closing remark, does not
        // match and is left out.
        const QRegularExpressionMatch match = message.match(QString::fromLocal8Bit(line).trimmed());
        if (match.hasMatch())
            lines << match.captured(1) + QStringLiteral(" (") + match.captured(2) + QLatin1Char(')');
    }
    return lines;
}

void UpdateDownload::WarnChanged(const QString &archive, const QByteArray &tarOutput) const
{
    const QStringList changed = ChangedWhileRead(tarOutput);
    // If no line matches the expected form, the first 500 bytes of tar's output are logged, so the
    // warning is not lost.
    if (changed.isEmpty()) {
        qWarning().noquote() << "backup archive" << archive << ": tar says files changed while read:"
                             << tarOutput.left(500).trimmed();
        return;
    }
    for (const QString &file : changed)
        qWarning().noquote() << "backup archive" << archive << "holds" << file << "as it was while changing";
}

void UpdateDownload::DeleteOldBackups() const
{
    const QString prefix = FolderName(installFolder_) + QLatin1Char('-');
    const QDir parent(Parent(installFolder_));
    const QStringList files = parent.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (!file.startsWith(prefix) || !file.endsWith(QLatin1String(".tar.gz")))
            continue;
        const QString path = parent.absoluteFilePath(file);
        // The paths compare equal because both are built from Parent(installFolder_) and the file
        // name. Run calls this only after MakeBackup succeeded, so a failed backup leaves the
        // older ones in place.
        if (path == backupFile_)
            continue;
        // A backup that cannot be removed is only logged and does not stop the update, unlike a
        // leftover drop file in DeleteOldUpdates.
        if (!QFile::remove(path))
            qWarning().noquote() << "cannot remove the old backup" << path;
    }
}

bool UpdateDownload::DeleteOldUpdates() const
{
    const QDir folder(installFolder_);
    bool ok = true;
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        // The name is cut at its first dot, so "newupdate.tar.gz" and "newupdate.rar" both match
        // while "newupdate2.tar" does not. Drop files of other extensions must go too, as the new
        // package would not take their place.
        if (file.section(QLatin1Char('.'), 0, 0) != QLatin1String("newupdate"))
            continue;
        if (!QFile::remove(folder.absoluteFilePath(file))) {
            qWarning().noquote() << "cannot remove the old drop file" << folder.absoluteFilePath(file);
            // The loop goes on after a failure, so as many old drop files as possible are removed
            // and each one left is logged.
            ok = false;
        }
    }
    return ok;
}

// The installation folder is not touched until the package has passed its checks and the backup
// exists. Up to the final rename, each return destroys `part`, which deletes the temporary file
// with it.
UpdateDownload::Outcome UpdateDownload::Run(bool unverifiedConfirmed)
{
    const QString extension = UpdateListing::PackageExtension(name_);
    if (extension.isEmpty() || !address_.isValid())
        return Outcome::NoExtension;
    if (!checksumRead_)
        FetchChecksum();
    // Confirmation does not help here: `unverifiedConfirmed` counts only when the server clearly
    // has no checksum.
    if (checksum_ == Checksum::Unreadable)
        return checksumUnanswered_ ? Outcome::NetworkError : Outcome::ChecksumUnreadable;
    // The caller can ask the operator and call Run(true) on the same object; the checksum answer
    // is kept and not fetched again.
    if (checksum_ == Checksum::Absent && !unverifiedConfirmed)
        return Outcome::Unverified;

    // Beside the installation folder, so the backup does not hold it and the rename stays on one disk.
    QTemporaryFile part(Parent(installFolder_) + QStringLiteral("/.newupdate-XXXXXX.part"));
    if (!part.open()) {
        qWarning().noquote() << "cannot make a temporary file for" << name_ << ":" << part.errorString();
        qInfo() << "path error";
        return Outcome::DropFileFailed;
    }
    const qint64 free = freeSpace_(Parent(installFolder_));
    // With 100 MiB free, 84 MiB remain for the package; with 10 MiB free the result is 0, not
    // negative. If the free space is unknown, only maxBytes_ limits the download.
    const qint64 room = free >= 0 ? qMax<qint64>(0, free - SpareBytes) : maxBytes_;
    const HttpGet::Result reply = HttpGet::Get(network_.get(), address_, timeoutMs_, qMin(maxBytes_, room), &part);
    if (!reply.finished) {
        qInfo() << "error";
        qWarning().noquote() << "update package" << name_ << ":" << reply.error;
        return Outcome::NetworkError;
    }
    // The transfer was capped at the smaller of the two limits, so tooLarge alone does not say
    // which one was hit. With 84 MiB of room and a 2 GiB maximum, an announced 100 MiB is
    // DiskFull, while an announced 3 GiB falls through to TooLarge.
    if (reply.tooLarge && room < maxBytes_ && reply.announced <= maxBytes_ && reply.received <= maxBytes_) {
        qWarning().noquote() << "update package" << name_ << "does not fit:" << room << "bytes free for it on"
                             << Parent(installFolder_);
        return Outcome::DiskFull;
    }
    if (reply.tooLarge) {
        qWarning().noquote() << "update package" << name_ << ":" << reply.error;
        return Outcome::TooLarge;
    }
    if (reply.writeFailed) {
        qWarning().noquote() << "update package" << name_ << "cannot be written:" << part.errorString();
        return Outcome::DiskFull;
    }
    // Tested before reply.ok, so a short transfer is reported as Truncated and not as a general
    // network error. Without an announced length there is nothing to compare.
    if (reply.announced >= 0 && reply.received != reply.announced) {
        qWarning().noquote() << "update package" << name_ << ":" << reply.received << "of" << reply.announced << "bytes";
        return Outcome::Truncated;
    }
    if (!reply.ok) {
        qWarning().noquote() << "update package" << name_ << ":" << reply.error;
        return Outcome::NetworkError;
    }
    // Buffered bytes must reach the file before it is checked by name below, and a full disk may
    // show only at this point.
    if (!part.flush()) {
        qWarning().noquote() << "update package" << name_ << "cannot be written:" << part.errorString();
        return Outcome::DiskFull;
    }
    if (checksum_ == Checksum::Present) {
        const QByteArray digest = PackageCheck::Digest(&part);
        if (digest != expected_) {
            qWarning().noquote() << "update package" << name_ << "does not match its checksum: sha256" << digest
                                 << "expected" << expected_;
            return Outcome::ChecksumMismatch;
        }
    }
    // Closing a QTemporaryFile does not delete it, so its name stays valid for the listing check
    // and the rename.
    part.close();
    QString why;
    // Runs for verified and unverified packages alike; a matching checksum does not replace it.
    switch (PackageCheck::CheckListing(part.fileName(), extension, &why)) {
    case PackageCheck::Listing::Clean:
        break;
    case PackageCheck::Listing::Fails:
        qWarning().noquote() << "update package" << name_ << "does not list cleanly:" << why;
        return Outcome::BadArchive;
    case PackageCheck::Listing::Unsafe:
        qWarning().noquote() << "update package" << name_ << "refused:" << why;
        return Outcome::UnsafeArchive;
    }

    if (!MakeBackup())
        return Outcome::BackupFailed;
    DeleteOldBackups();
    // mkpath matters when the folder did not exist, which MakeBackup lets pass. The old drop files
    // must be gone first because QFile's rename does not overwrite an existing file.
    if (!QDir().mkpath(installFolder_) || !DeleteOldUpdates())
        return Outcome::RemoveFailed;
    if (!part.rename(DropFile())) {
        qWarning().noquote() << "cannot place" << DropFile() << ":" << part.errorString();
        qInfo() << "path error";
        return Outcome::DropFileFailed;
    }
    // After the rename the object refers to the drop file, so its destructor would otherwise
    // delete the package just placed.
    part.setAutoRemove(false);
    qInfo().noquote() << "update package" << name_ << "placed as" << DropFile()
                      << (checksum_ == Checksum::Present ? "(checksum verified)" : "(unverified, confirmed)");
    return Outcome::Placed;
}

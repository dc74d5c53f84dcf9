// Downloading one update package for the outside installer: the published ".sha256" checksum is read
// first; the package is written to a temporary file beside the installation folder (the working folder),
// checked (length as announced, checksum, the archive lists cleanly and stays inside its folder), a backup
// archive of the installation folder (without the log folders) is made, older backups and drop files are
// removed, and only then the package becomes "newupdate<extension>". A file that changed while the backup
// read it is a warning naming it; one that could not be read refuses the update.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;

class UpdateDownload
{
public:
    static constexpr int DownloadTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxBytes = qint64(2) * 1024 * 1024 * 1024;
    // Bytes free on the disk holding a folder.
    using FreeSpace = std::function<qint64(const QString &folder)>;

    enum class Checksum {
        Present,     // "<package>.sha256" was read; the package must match it
        Absent,      // the server has none (HTTP 404): the package is unverified
        Unreadable,  // the server answered otherwise: no download
    };
    enum class Outcome {
        Placed,
        NoExtension,
        Unverified,          // no checksum and the operator did not confirm
        ChecksumUnreadable,
        NetworkError,
        TooLarge,
        DiskFull,            // the package does not fit, or its write failed
        Truncated,
        ChecksumMismatch,
        BadArchive,
        UnsafeArchive,       // an entry is absolute or holds ".."
        BackupFailed,
        RemoveFailed,
        DropFileFailed,
    };

    UpdateDownload(const QString &name, const QUrl &address, const QString &installFolder = InstallFolder(),
                   qint64 maxBytes = DefaultMaxBytes, int timeoutMs = DownloadTimeoutMs);
    ~UpdateDownload();

    // GETs "<address>.sha256" and keeps its first 64 hexadecimal digits.
    Checksum FetchChecksum();
    // Downloads and places the package. Without a checksum (Absent) it goes on only when
    // `unverifiedConfirmed`; FetchChecksum must have run.
    Outcome Run(bool unverifiedConfirmed);

    // The installation folder: the working folder, which the USB update and the factory restore also use.
    static QString InstallFolder();
    // Tests stand a full disk in (default: what the file system reports).
    void SetFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }

    // "newupdate" + the package extension, in the installation folder.
    QString DropFile() const;
    // The backup archive the last Run made ("<folder>-yyyy-MM-dd-hh:mm:ss.tar.gz" beside the folder).
    QString BackupFile() const { return backupFile_; }
    static QString OutcomeText(Outcome outcome);
    // The files tar's messages name, each with tar's words ("images/1.jpg (file changed as we read it)").
    static QStringList ChangedWhileRead(const QByteArray &tarOutput);

private:
    bool MakeBackup();
    void WarnChanged(const QString &archive, const QByteArray &tarOutput) const;
    void DeleteOldBackups() const;
    bool DeleteOldUpdates() const;

    QString name_;
    QUrl address_;
    QString installFolder_;
    qint64 maxBytes_;
    int timeoutMs_;
    std::unique_ptr<QNetworkAccessManager> network_;
    Checksum checksum_ = Checksum::Unreadable;
    bool checksumRead_ = false;
    bool checksumUnanswered_ = false;  // the checksum request got no HTTP answer at all
    QByteArray expected_;
    QString backupFile_;
    FreeSpace freeSpace_;
};

// Downloading one update package for the outside installer: the published ".sha256" checksum is read
// first; the package is written to a temporary file beside the installation folder, checked (length as
// announced, checksum, the archive lists cleanly), a backup archive of the installation folder is made,
// older backups and drop files are removed, and only then the package becomes "newupdate<extension>".
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

class UpdateDownload
{
public:
    static constexpr int DownloadTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxBytes = qint64(2) * 1024 * 1024 * 1024;
    static constexpr const char *DefaultInstallFolder = "/root/bin-AOI";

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
        Truncated,
        ChecksumMismatch,
        BadArchive,
        BackupFailed,
        RemoveFailed,
        DropFileFailed,
    };

    UpdateDownload(const QString &name, const QUrl &address,
                   const QString &installFolder = QString::fromLatin1(DefaultInstallFolder),
                   qint64 maxBytes = DefaultMaxBytes, int timeoutMs = DownloadTimeoutMs);
    ~UpdateDownload();

    // GETs "<address>.sha256" and keeps its first 64 hexadecimal digits.
    Checksum FetchChecksum();
    // Downloads and places the package. Without a checksum (Absent) it goes on only when
    // `unverifiedConfirmed`; FetchChecksum must have run.
    Outcome Run(bool unverifiedConfirmed);

    // "newupdate" + the package extension, in the installation folder.
    QString DropFile() const;
    // The backup archive the last Run made ("<folder>-yyyy-MM-dd-hh:mm:ss.tar.gz" beside the folder).
    QString BackupFile() const { return backupFile_; }
    static QString OutcomeText(Outcome outcome);

private:
    bool ArchiveLists(const QString &file) const;
    bool MakeBackup();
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
    QByteArray expected_;
    QString backupFile_;
};

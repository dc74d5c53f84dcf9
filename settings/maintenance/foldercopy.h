// Copying a folder tree file by file with every failure reported, for the group backups and the USB export.
#pragma once

#include <QSet>
#include <QString>
#include <functional>

class FolderCopy
{
public:
    using FileCopier = std::function<bool(const QString &from, const QString &to)>;
    // A copy that says why it failed and whether the disk was full (CopyWithReason's form).
    using ReasonCopier = std::function<bool(const QString &from, const QString &to, QString *why, bool *full)>;

    // Default: CopyWithReason.
    FolderCopy();
    // Tests stand a failing disk in; these failures give no reason.
    explicit FolderCopy(FileCopier copier);
    explicit FolderCopy(ReasonCopier copier) : copyFile_(std::move(copier)) {}

    // Copies the content of `from` (files, folders, empty ones included) into `to`, creating it and
    // replacing files that exist there. False at the first entry that could not be made or copied.
    // Files whose absolute path is in `skipped` are left out.
    bool CopyTree(const QString &from, const QString &to, const QSet<QString> &skipped = {}) const;
    // Copies one file over `to`.
    bool CopyFile(const QString &from, const QString &to) const;
    // The reason of the last failed copy ("No space left on device", ...), empty when it gave none.
    QString LastError() const { return lastError_; }
    // Whether the last failed copy found the target's disk full.
    bool LastFull() const { return lastFull_; }

    // Copies `from` over `to` (a file of that name removed first) in blocks, with the source's
    // permissions. On failure the part written is removed, *why names the reason the system gave and
    // *full tells whether the disk was full; QFile::copy says neither. Only a regular file is removed.
    static bool CopyWithReason(const QString &from, const QString &to, QString *why, bool *full);
    // The bytes a copy of the files of `folder` takes (each file rounded up to a 4 KiB block), counted
    // as CopyTree copies them, without the files in `skipped`.
    static qint64 TreeSize(const QString &folder, const QSet<QString> &skipped = {});

    // Removes everything inside `folder` and keeps the folder; true when it is empty afterwards.
    static bool EmptyFolder(const QString &folder);

private:
    ReasonCopier copyFile_;
    mutable QString lastError_;
    mutable bool lastFull_ = false;
};

// Copying a folder tree file by file with every failure reported, for the group backups and the USB export.
#pragma once

#include <QSet>
#include <QString>
#include <functional>

class FolderCopy
{
public:
    using FileCopier = std::function<bool(const QString &from, const QString &to)>;

    // Default: QFile::copy after removing a file of the target name.
    FolderCopy();
    // Tests stand a failing disk in.
    explicit FolderCopy(FileCopier copier) : copyFile_(std::move(copier)) {}

    // Copies the content of `from` (files, folders, empty ones included) into `to`, creating it and
    // replacing files that exist there. False at the first entry that could not be made or copied.
    // Files whose absolute path is in `skipped` are left out.
    bool CopyTree(const QString &from, const QString &to, const QSet<QString> &skipped = {}) const;
    // Copies one file over `to`.
    bool CopyFile(const QString &from, const QString &to) const;

    // Removes everything inside `folder` and keeps the folder; true when it is empty afterwards.
    static bool EmptyFolder(const QString &folder);

private:
    FileCopier copyFile_;
};

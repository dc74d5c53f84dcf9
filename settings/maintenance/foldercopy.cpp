// Folder-tree copy through QFile, logging the first failure.
#include "settings/maintenance/foldercopy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

FolderCopy::FolderCopy()
    : copyFile_([](const QString &from, const QString &to) {
          if (QFileInfo(to).isFile() && !QFile::remove(to))
              return false;
          return QFile::copy(from, to);
      })
{
}

bool FolderCopy::CopyFile(const QString &from, const QString &to) const
{
    if (!copyFile_(from, to)) {
        qWarning().noquote() << "cannot copy" << from << "to" << to;
        return false;
    }
    return true;
}

bool FolderCopy::CopyTree(const QString &from, const QString &to, const QSet<QString> &skipped) const
{
    if (!QFileInfo(from).isDir()) {
        qWarning().noquote() << "cannot copy" << from << ": no such folder";
        return false;
    }
    if (!QDir().mkpath(to)) {
        qWarning().noquote() << "cannot make" << to;
        return false;
    }
    const QFileInfoList entries = QDir(from).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (skipped.contains(entry.absoluteFilePath()))
            continue;
        if (entry.isDir() && !entry.isSymLink()) {
            if (!CopyTree(entry.filePath(), target, skipped))
                return false;
        } else if (!CopyFile(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

bool FolderCopy::EmptyFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    bool ok = true;
    const QFileInfoList entries = dir.entryInfoList(EveryEntry);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                  : QFile::remove(entry.filePath());
        if (!removed) {
            qWarning().noquote() << "cannot remove" << entry.filePath();
            ok = false;
        }
    }
    return ok;
}

// Folder-tree copy through QFile, logging the first failure.
#include "settings/maintenance/foldercopy.h"

#include <cerrno>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

namespace {
constexpr qint64 BlockBytes = 1 << 20;
constexpr qint64 DiskBlock = 4096;

bool DiskFull(int error)
{
    return error == ENOSPC
#ifdef EDQUOT
           || error == EDQUOT
#endif
        ;
}
}  // namespace

FolderCopy::FolderCopy() : copyFile_(&FolderCopy::CopyWithReason) {}

FolderCopy::FolderCopy(FileCopier copier)
    : copyFile_([copier](const QString &from, const QString &to, QString *, bool *full) {
          *full = false;
          return copier(from, to);
      })
{
}

bool FolderCopy::CopyWithReason(const QString &from, const QString &to, QString *why, bool *full)
{
    *full = false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *why = source.errorString();
        return false;
    }
    if (QFileInfo(to).isFile() && !QFile::remove(to)) {
        *why = QStringLiteral("cannot replace the file there");
        return false;
    }
    // Unbuffered, so a failing write is the system's call and errno tells why.
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *full = DiskFull(errno);
        *why = target.errorString();
        return false;
    }
    QByteArray block;
    bool ok = true;
    while (ok && !source.atEnd()) {
        block = source.read(BlockBytes);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            *why = source.errorString();
            ok = false;
            break;
        }
        for (qint64 done = 0; ok && done < block.size();) {
            errno = 0;
            const qint64 written = target.write(block.constData() + done, block.size() - done);
            if (written <= 0) {
                *full = DiskFull(errno);
                *why = target.errorString();
                ok = false;
            }
            done += written;
        }
    }
    if (ok) {
        target.close();
        if (target.error() != QFileDevice::NoError) {
            *full = DiskFull(errno);
            *why = target.errorString();
            ok = false;
        }
    }
    if (!ok) {
        target.close();
        // Never a device or whatever else stands under the name.
        if (QFileInfo(to).isFile() && !QFileInfo(to).isSymLink())
            QFile::remove(to);
        return false;
    }
    target.setPermissions(source.permissions());
    return true;
}

qint64 FolderCopy::TreeSize(const QString &folder, const QSet<QString> &skipped)
{
    qint64 bytes = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (skipped.contains(entry.absoluteFilePath()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            bytes += DiskBlock + TreeSize(entry.filePath(), skipped);
        else
            bytes += (entry.size() + DiskBlock - 1) / DiskBlock * DiskBlock;
    }
    return bytes;
}

bool FolderCopy::CopyFile(const QString &from, const QString &to) const
{
    lastError_.clear();
    lastFull_ = false;
    const bool copied = copyFile_(from, to, &lastError_, &lastFull_);
    if (!copied) {
        if (lastError_.isEmpty())
            qWarning().noquote() << "cannot copy" << from << "to" << to;
        else
            qWarning().noquote() << "cannot copy" << from << "to" << to << ":" << lastError_;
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

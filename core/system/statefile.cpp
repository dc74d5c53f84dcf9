// Whole-file replacement of small state files through QSaveFile (temporary file, then rename), and their
// reading, neither of them through a symbolic link.
#include "core/system/statefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The first symbolic link on the way to `path`, from the working folder down (for a path outside it,
// only the file itself); empty when there is none.
QString FirstLink(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    QString walked;
    if (QDir::isAbsolutePath(clean)) {
        const QString inside = QDir::currentPath() + QLatin1Char('/');
        if (!clean.startsWith(inside))
            return QFileInfo(clean).isSymLink() ? clean : QString();
        walked = QDir::currentPath();
        clean = clean.mid(inside.size());
    }
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked = walked.isEmpty() ? part : walked + QLatin1Char('/') + part;
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        const QFileInfo info(walked);
        if (info.isSymLink())
            return walked;
        if (!info.exists())
            break;
    }
    return QString();
}
}  // namespace

QString StateFileLink(const QString &path)
{
    const QString link = FirstLink(path);
    if (link.isEmpty())
        return QString();
    const QString target = QFileInfo(link).symLinkTarget();
    if (QDir::cleanPath(link) == QDir::cleanPath(path))
        return QStringLiteral("%1 is a symbolic link (to %2)").arg(path, target);
    return QStringLiteral("%1 lies below %2, a symbolic link (to %3)").arg(path, link, target);
}

bool WriteStateFile(const QString &path, const QByteArray &content, QString *error)
{
    const QString link = FirstLink(path);
    if (!link.isEmpty()) {
        const QString why = StateFileLink(path);
        if (QDir::cleanPath(link) != QDir::cleanPath(path)) {
            if (error)
                *error = why;
            else
                qWarning().noquote() << "cannot write" << path << ":" << why << "; not written through it";
            return false;
        }
        // What the link points to is not this file: the link goes, the file is written in its place.
        qWarning().noquote() << why << "; not written through it: the link is replaced by a regular file";
        if (!QFile::remove(path)) {
            const QString reason = QStringLiteral("%1; it cannot be removed").arg(why);
            if (error)
                *error = reason;
            else
                qWarning().noquote() << "cannot write" << path << ":" << reason;
            return false;
        }
    }
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened && file.write(content) == content.size() && file.commit())
        return true;
    const QString reason = file.errorString();
    if (opened)
        file.cancelWriting();
    if (error)
        *error = reason;
    else
        qWarning().noquote() << "cannot write" << path << ":" << reason;
    return false;
}

QString StateFileNotAFile(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link (to %2)").arg(path, QFileInfo(path).symLinkTarget());
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is a folder, not a file").arg(path);
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("%1 is a FIFO, not a file").arg(path);
    return QStringLiteral("%1 is a device or socket, not a file").arg(path);
}

bool OpenStateFile(QFile *file, QIODevice::OpenMode mode, QString *refusal)
{
    const QString path = file->fileName();
    const auto refuse = [&](const QString &why) {
        if (refusal)
            *refusal = why;
        else
            qWarning().noquote() << why << "; not read through it, its default is taken";
        return false;
    };
    QString why = StateFileLink(path);
    if (why.isEmpty())
        why = StateFileNotAFile(path);
    if (!why.isEmpty())
        return refuse(why);
    // What stood there was looked at before the open: a FIFO would hold the open until something writes
    // to it. What was opened must be that regular file, not a link or a FIFO swapped in since.
    struct stat before {};
    const bool there = ::lstat(QFile::encodeName(path).constData(), &before) == 0;
    if (!file->open(mode))
        return false;
    struct stat opened {};
    if (!there || ::fstat(file->handle(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev
        || opened.st_ino != before.st_ino) {
        file->close();
        return refuse(QStringLiteral("%1 changed while it was opened").arg(path));
    }
    return true;
}

// Small state files ("sysadd.txt", "count.txt", ...) written whole through a temporary file and a rename,
// so a power cut leaves either the old or the new content, never half of it; and never read or written
// through a symbolic link, which could lead anywhere on the disk of a program that runs as root.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// Why `path` is not a file of the working folder's own: it, or a folder on its way below the working
// folder, is a symbolic link (named, with its target); empty when neither.
QString StateFileLink(const QString &path);

// Replaces `path` with `content`; false when it cannot be written: with a warning naming the path, or,
// when `error` is given, with the reason there for the caller to log. A symbolic link at `path` is
// removed, not followed, and a regular file written in its place (with a warning); below a folder that
// is a link nothing is written.
bool WriteStateFile(const QString &path, const QByteArray &content, QString *error = nullptr);

// Why `path` cannot be a state file of its own although something stands there: a symbolic link (also one
// that leads nowhere), a folder, a FIFO, a device or a socket, named; empty when it is a regular file or
// nothing is there.
QString StateFileNotAFile(const QString &path);

// Opens `file` (its name set) with `mode` for reading, as QFile::open does, but only a regular file of the
// working folder's own: a file reached through a symbolic link, or anything else in its place (a FIFO
// would hold the open until something writes to it), is refused before it is opened, with a warning
// naming it, or, when `refusal` is given, with the reason there for the caller to log. The caller takes
// its default, as for a missing file.
bool OpenStateFile(QFile *file, QIODevice::OpenMode mode = QIODevice::ReadOnly, QString *refusal = nullptr);

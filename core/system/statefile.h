// Small state files ("sysadd.txt", "count.txt", ...) written whole through a temporary file and a rename,
// so a power cut leaves either the old or the new content, never half of it.
#pragma once

#include <QByteArray>
#include <QString>

// Replaces `path` with `content`; false when it cannot be written: with a warning naming the path, or,
// when `error` is given, with the reason there for the caller to log.
bool WriteStateFile(const QString &path, const QByteArray &content, QString *error = nullptr);

// Whole-file replacement of small state files through QSaveFile (temporary file, then rename).
#include "core/system/statefile.h"

#include <QDebug>
#include <QSaveFile>

bool WriteStateFile(const QString &path, const QByteArray &content, QString *error)
{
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

// Whole-file replacement of small state files through QSaveFile (temporary file, then rename).
#include "core/system/statefile.h"

#include <QDebug>
#include <QSaveFile>

bool WriteStateFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "cannot write" << path << ":" << file.errorString();
        return false;
    }
    if (file.write(content) != content.size() || !file.commit()) {
        qWarning().noquote() << "cannot write" << path << ":" << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

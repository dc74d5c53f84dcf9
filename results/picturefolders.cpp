// Picture, template and capture folders per camera and position.
#include "results/picturefolders.h"

#include <QDebug>
#include <QDir>

namespace PictureFolders {

QString NgFolder(int camera, int position)
{
    return QStringLiteral("%1//camera%2//detect%3//NG").arg(QStringLiteral("./alarmimage")).arg(camera + 1).arg(position + 1);
}

QString OkFolder(int camera, int position)
{
    return QStringLiteral("%1//camera%2//detect%3//OK").arg(QStringLiteral("./alarmimage")).arg(camera + 1).arg(position + 1);
}

QString TemplateFolder(int camera, int position)
{
    return QStringLiteral("./cammer%1%2").arg(camera + 1).arg(position + 1);
}

QString OriginalFolder(int camera, int position)
{
    return QStringLiteral("%1//cammer%2%3").arg(QStringLiteral("./originalimage")).arg(camera + 1).arg(position + 1);
}

QStringList AllFolders(int cameraCount, int positions)
{
    QStringList folders;
    for (int c = 0; c < cameraCount; ++c) {
        for (int p = 0; p < positions; ++p)
            folders << NgFolder(c, p) << OkFolder(c, p) << TemplateFolder(c, p) << OriginalFolder(c, p);
    }
    return folders;
}

bool MakeAll(int cameraCount, int positions)
{
    bool ok = true;
    for (const QString &folder : AllFolders(cameraCount, positions)) {
        if (QDir(folder).exists())
            continue;
        if (!QDir().mkpath(folder)) {
            qWarning().noquote() << "cannot make folder" << QDir(folder).absolutePath();
            ok = false;
        }
    }
    return ok;
}

}  // namespace PictureFolders

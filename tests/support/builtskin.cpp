// Loads the build's skin pictures from the working folder for the picture tests.
#include "builtskin.h"

#include <QDir>
#include <QFile>

#include "core/system/skinpictures.h"

void LoadBuiltSkinPictures()
{
    const QDir images(qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/images"));
    QDir().mkpath(QStringLiteral("images"));
    for (const QString &file : images.entryList(QDir::Files))
        QFile::copy(images.filePath(file), QStringLiteral("images/") + file);
    LoadSkinPictures();
}

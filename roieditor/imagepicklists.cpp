// Picker lists over the template and picture folders.
#include "roieditor/imagepicklists.h"

#include <QDateTime>
#include <QDir>

#include "results/picturefolders.h"

QStringList ImagePickLists::Rows(int source, int templateCamera, int templatePosition, int pickCamera,
                                 int pickPosition)
{
    QStringList rows;
    if (source == 0) {
        const QDir folder(PictureFolders::TemplateFolder(templateCamera, templatePosition));
        const QFileInfoList entries =
            folder.entryInfoList({QStringLiteral("template*.bmp")}, QDir::NoFilter, QDir::NoSort);
        for (const QFileInfo &entry : entries)
            rows << entry.fileName() + QLatin1Char(' ')
                        + entry.lastModified().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    } else if (source == 3 || source == 4) {
        for (const QFileInfo &entry : RecordEntries(pickCamera, pickPosition, source == 3))
            rows << entry.fileName();
    }
    return rows;
}

QFileInfoList ImagePickLists::RecordEntries(int camera, int position, bool ok)
{
    const QDir folder(ok ? PictureFolders::OkFolder(camera, position) : PictureFolders::NgFolder(camera, position));
    if (!folder.exists())
        return {};
    // Files only: a sub-folder named like a picture would make a row that can never be shown.
    return folder.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Time);
}

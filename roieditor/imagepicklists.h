// What the image picker lists for each image source: the template files of the camera and position being
// edited, or the recorded OK or NG pictures newest first (the order in which the editor loads records, so
// a row number is a record index). Plain functions over the working folder, driven by tests directly.
#pragma once

#include <QFileInfoList>
#include <QStringList>

class ImagePickLists
{
public:
    // Rows for `source` (0 template, 3 OK records, 4 NG records; any other source lists nothing).
    // Templates come from the folder of (templateCamera, templatePosition), the records from that of
    // (pickCamera, pickPosition).
    static QStringList Rows(int source, int templateCamera, int templatePosition, int pickCamera, int pickPosition);
    // The recorded pictures of a camera and position, newest first: OK pictures when `ok`, else NG.
    // A folder that is missing or empty gives no entry; only files are listed, whatever they hold.
    static QFileInfoList RecordEntries(int camera, int position, bool ok);
};

// The folders the main window keeps for every camera and position: NG and OK pictures under
// "./alarmimage", the template folder "./cammer<c><p>" and the raw captures under "./originalimage".
#pragma once

#include <QString>
#include <QStringList>

namespace PictureFolders {

// Camera and position 0-based; the names carry them 1-based.
QString NgFolder(int camera, int position);
QString OkFolder(int camera, int position);
QString TemplateFolder(int camera, int position);
QString OriginalFolder(int camera, int position);

// Every folder of cameras 0..cameraCount-1 and positions 0..positions-1, in making order.
QStringList AllFolders(int cameraCount, int positions);

// Makes every missing folder with its parents; false (with a warning naming it) when one could not be made.
bool MakeAll(int cameraCount, int positions);

}  // namespace PictureFolders

// A camera's template library per position: which slot a new template goes to, adding, deleting one or
// all, and browsing the slots in use. Memory and the files "./cammer%1%2/template%3.bmp" change together:
// a file that cannot be written or removed leaves the slot as it was.
#pragma once

#include <QString>
#include <QVector>
#include <opencv2/core.hpp>

class CammerData;

class TemplateLibrary
{
public:
    // k of a name "template<k>.bmp" made of digits only with 0 <= k < limit; -1 for any other name.
    static int ParseName(const QString &name, int limit);
    // The slots of the template files of (camera, position) found on disk, oldest first by
    // modification time (then by slot). Names that look like template files but do not parse are
    // ignored with a WARNING.
    static QVector<int> FilesOldestFirst(int camera, int position, int limit);
    // Slots in use at `position`, counted from the in-use flags.
    static int CountInUse(const CammerData &data, int position);

    // The slot a new template of `position` goes to: the first slot not in use; with every slot in use
    // the slot of the oldest template file other than "template0.bmp", or the last slot when no such
    // file is on disk. -1 when the library holds a single slot (slot 0 is never replaced by adding).
    // When that oldest file is numbered beyond the slots (left by a larger library), the last slot is
    // taken and the file's path goes to `strayFile`, to be removed once the new template is written.
    static int ChooseSlot(const CammerData &data, int position, QString *strayFile = nullptr);
    // Writes `picture` (frame-sized, the camera's pixel size) as the file of the chosen slot, then takes
    // it into memory, marks the slot in use and recounts. Returns the slot; -1 when no slot may take
    // it or the file could not be written (memory unchanged).
    static int Add(CammerData &data, int position, const cv::Mat &picture);
    // Removes template k (k > 0, in use) of `position`: its file, then its in-use flag. False when k is
    // 0 or not in use, or the file is still there (memory unchanged).
    static bool Delete(CammerData &data, int position, int k);
    // Every position below `positions`: every template file removed and slots 1 and up released; slot 0
    // stays in use with the synthetic picture a start would make of a folder without "template0.bmp",
    // so memory and disk stay alike. False when a file remained (that slot keeps its picture).
    static bool DeleteAll(CammerData &data, int positions);
    // The template files of (camera, position) whose names parse with `limit`; other names are ignored
    // with a WARNING. False when one could not be removed.
    static bool RemoveFiles(int camera, int position, int limit = 1000000000);

    // The next and the previous slot in use after `current`, wrapping; `current` when it is the only one.
    static int NextInUse(const CammerData &data, int position, int current);
    static int PreviousInUse(const CammerData &data, int position, int current);
    // The slot named by a file name of the picker's list, or -1 when the name is no template of this
    // library or its slot is not in use.
    static int SlotOfListName(const CammerData &data, int position, const QString &name);
};

// The ROI edits of the editor on a camera's working record and masks, kept apart from the camera view so
// each edit is tested without a screen: image points of a touch, committing a drawn shape, copying,
// deleting, the parameter copy between twin positions and the hand-over of the masks between the working
// and the live tables.
#pragma once

#include <QPoint>

class CammerData;
class ROIInterface;
class SysParam;

class RoiRecordEdits
{
public:
    // The image point of widget point (x, y): minus the zoom offsets, divided by the display scale times
    // the zoom factor, truncated towards zero. It may lie outside the image.
    static QPoint ImagePoint(int x, int y, double offsetX, double offsetY, double scaleX, double scaleY,
                             double zoom);
    // `p` moved into [3, W - 3] x [3, H - 3], the margin every drawn point keeps.
    static QPoint InsideImage(QPoint p, int width, int height);

    // Commits `shape` as the next ROI of `position` in the working record: kept inside the image, mask,
    // kind, selected flag, `code`, parameters copied from the ROI before it or the new-ROI defaults, value
    // 0, output choice 0 at position 0. Returns its index; -1 when the position holds 50 ROIs already
    // (the shape is deleted then).
    static int AddRoi(CammerData &data, int position, ROIInterface *shape, int code, const SysParam &param);

    // A copy of ROI `source` of `position` centred at `centre`, kept inside the image, with the source's
    // kind, code, parameters and output choice; the copy is selected, the source not. Returns its index,
    // -1 when the position is full or `source` is not an ROI of it.
    static int CopyRoi(CammerData &data, int position, int source, QPoint centre);

    // Removes ROI `roi` of `position` from the working record: later ROIs move up with their masks,
    // parameters, output choices, values, verdicts and defect boxes; the working ignore mask loses its
    // marks inside the removed shape's rectangle. The live mask and its file change only when the editor
    // saves.
    static void DeleteRoi(CammerData &data, int position, int roi);

    // Live record: the positions that lead copy their ROIs to the positions that follow them (IO mode 0:
    // 0 to 1; modes 1 and 2: 1 to 3, then 0 to 2).
    static void CopyPara(CammerData &data, int ioMode);
    // Whether `position`'s masks follow another position when the editor saves.
    static bool Follows(int position, const SysParam &param);
    // Working masks and working ignore masks := live ones, every position in use.
    static void LoadEditMasks(CammerData &data);
    // Live masks and ignore masks := working ones, for the positions that do not follow another. Returns
    // a bit per position whose ignore mask changed (its file is then due).
    static int ApplyEditMasks(CammerData &data, const SysParam &param);

    // Moves ROI `roi` of `position` by (dx, dy) inside the image, with its working mask rebuilt.
    static void MoveRoi(CammerData &data, int position, int roi, int dx, int dy);
    // Rebuilds the working mask of ROI `roi` of `position` after it was kept inside the image.
    static void RefreshRoi(CammerData &data, int position, int roi);
};

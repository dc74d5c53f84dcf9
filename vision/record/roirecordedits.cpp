// ROI edits on the working record.
#include "vision/record/roirecordedits.h"

#include <algorithm>
#include <cmath>

#include "core/params/sysparam.h"
#include "vision/record/cammerdata.h"
#include "vision/shapes/createroi.h"
#include "vision/record/funccodes.h"
#include "vision/models/imagehelpers.h"
#include "vision/shapes/roiinterface.h"

namespace {
// The record's checking parameters of ROI slot `from` (shape kind, size, sensitivity, area, function code)
// given to slot `to`.
void CopyRoiParameters(CammerSingleton &r, int to, int from)
{
    r.shapeKind[to] = r.shapeKind[from];
    r.minWH[to] = r.minWH[from];
    r.sensitivity[to] = r.sensitivity[from];
    r.area[to] = r.area[from];
    r.funcCode[to] = r.funcCode[from];
}

// The slot of ROI i of position d takes over everything of slot `from`, the shape list aside.
void TakeOver(CammerData &d, int position, int to, int from)
{
    CammerSingleton &r = d.workRecord;
    const int t = RoiSlot(position, to);
    const int f = RoiSlot(position, from);
    d.editRoiMasks[t] = d.editRoiMasks[f];
    CopyRoiParameters(r, t, f);
    d.roiValue[t] = d.roiValue[f];
    d.roiOk[t] = d.roiOk[f];
    d.defectBoxes[t] = d.defectBoxes[f];
    if (position == 0)
        r.outputChoice[to] = r.outputChoice[from];
}

void EnsureEditIgnoreMask(CammerData &d, int position)
{
    if (d.editIgnoreMask.size() < d.ignoreMask.size())
        d.editIgnoreMask.resize(d.ignoreMask.size());
    if (d.editIgnoreMask[position].empty())
        d.ignoreMask[position].copyTo(d.editIgnoreMask[position]);
}
}  // namespace

QPoint RoiRecordEdits::ImagePoint(int x, int y, double offsetX, double offsetY, double scaleX, double scaleY,
                                  double zoom)
{
    const double sx = scaleX * zoom;
    const double sy = scaleY * zoom;
    if (sx == 0.0 || sy == 0.0)
        return QPoint(0, 0);
    return QPoint(static_cast<int>(std::trunc((x - offsetX) / sx)), static_cast<int>(std::trunc((y - offsetY) / sy)));
}

QPoint RoiRecordEdits::InsideImage(QPoint p, int width, int height)
{
    int x = p.x();
    int y = p.y();
    ClampSize(x, true, width, height);
    ClampSize(y, false, width, height);
    return QPoint(x, y);
}

int RoiRecordEdits::AddRoi(CammerData &d, int position, ROIInterface *shape, int code, const SysParam &param)
{
    CammerSingleton &r = d.workRecord;
    const int n = r.roiLists[position].size();
    if (n >= MaxRois) {
        delete shape;
        return -1;
    }
    const int slot = RoiSlot(position, n);
    shape->KeepInside(d.imageWidth, d.imageHeight, false);
    shape->UpdateRect();
    shape->SetSelected(1);
    d.editRoiMasks[slot] = shape->CreateMask();
    r.shapeKind[slot] = shape->Type();
    r.funcCode[slot] = code;
    r.roiLists[position].append(shape);
    InitNewRoiParams(r, position, n, code, param);
    d.roiValue[slot] = 0;
    d.roiOk[slot] = true;
    d.defectBoxes[slot] = DefectBoxes();
    if (position == 0)
        r.outputChoice[n] = 0;
    r.roiCount[position] = r.roiLists[position].size();
    return n;
}

int RoiRecordEdits::CopyRoi(CammerData &d, int position, int source, QPoint centre)
{
    CammerSingleton &r = d.workRecord;
    QList<ROIInterface *> &list = r.roiLists[position];
    const int n = list.size();
    if (n >= MaxRois || source < 0 || source >= n)
        return -1;
    ROIInterface *from = list[source];
    ROIInterface *copy = CloneROI(from);
    const QPoint middle = from->center();
    copy->Translate(centre.x() - middle.x(), centre.y() - middle.y(), d.imageWidth, d.imageHeight);
    copy->KeepInside(d.imageWidth, d.imageHeight, true);
    copy->SetSelected(1);
    copy->UpdateRect();
    list.append(copy);
    from->SetSelected(0);
    const int s = RoiSlot(position, source);
    const int t = RoiSlot(position, n);
    d.editRoiMasks[t] = copy->CreateMask();
    CopyRoiParameters(r, t, s);
    d.roiValue[t] = 0;
    d.roiOk[t] = true;
    d.defectBoxes[t] = DefectBoxes();
    if (position == 0)
        r.outputChoice[n] = r.outputChoice[source];
    r.roiCount[position] = list.size();
    return n;
}

void RoiRecordEdits::DeleteRoi(CammerData &d, int position, int roi)
{
    CammerSingleton &r = d.workRecord;
    QList<ROIInterface *> &list = r.roiLists[position];
    const int n = list.size();
    if (roi < 0 || roi >= n)
        return;
    for (int i = roi; i < n - 1; ++i)
        TakeOver(d, position, i, i + 1);
    // The freed last slot holds nothing of the ROI that moved up.
    const int last = RoiSlot(position, n - 1);
    d.editRoiMasks[last] = cv::Mat();
    d.roiValue[last] = 0;
    d.roiOk[last] = true;
    d.defectBoxes[last] = DefectBoxes();
    ROIInterface *removed = list.takeAt(roi);
    const QRect box = *removed;
    delete removed;
    r.roiCount[position] = list.size();
    if (position < static_cast<int>(d.ignoreMask.size())) {
        EnsureEditIgnoreMask(d, position);
        cv::Mat &mask = d.editIgnoreMask[position];
        const QRect inside = box.intersected(QRect(0, 0, d.imageWidth, d.imageHeight));
        if (!inside.isEmpty())
            mask(cv::Rect(inside.x(), inside.y(), inside.width(), inside.height())).setTo(0);
    }
}

void RoiRecordEdits::CopyPara(CammerData &d, int ioMode)
{
    auto copy = [&d](int a, int b) {
        CammerSingleton &r = d.liveRecord;
        if (a >= r.roiLists.size() || b >= r.roiLists.size())
            return;
        r.roiCount[b] = r.roiCount[a];
        CammerSingleton::ClearROIList(r.roiLists[b]);
        for (ROIInterface *shape : r.roiLists[a]) {
            ROIInterface *clone = CloneROI(shape);
            clone->UpdateRect();
            clone->SetSelected(0);
            r.roiLists[b].append(clone);
        }
        for (int i = 0; i < r.roiCount[a] && i < MaxRois; ++i) {
            const int s = RoiSlot(a, i);
            const int t = RoiSlot(b, i);
            d.liveRoiMasks[t] = d.liveRoiMasks[s];
            CopyRoiParameters(r, t, s);
        }
    };
    if (ioMode == 1 || ioMode == 2) {
        copy(1, 3);
        copy(0, 2);
    } else if (ioMode == 0) {
        copy(0, 1);
    }
}

bool RoiRecordEdits::Follows(int position, const SysParam &param)
{
    if (param.slot[Slot::CavityUsesProductParams] == 0)
        return false;
    const int ioMode = param.slot[Slot::IoMode];
    if (ioMode == 0)
        return param.slot[Slot::PositionEnabled0] != 0 && position % 2 == 1;
    if (ioMode == 1 || ioMode == 2)
        return position > 1;
    return false;
}

void RoiRecordEdits::LoadEditMasks(CammerData &d)
{
    for (int p = 0; p < DetectCount && p < MaxPositions; ++p) {
        for (int i = 0; i < MaxRois; ++i)
            d.editRoiMasks[RoiSlot(p, i)] = d.liveRoiMasks[RoiSlot(p, i)];
    }
    d.editIgnoreMask.resize(d.ignoreMask.size());
    for (size_t p = 0; p < d.ignoreMask.size(); ++p)
        d.ignoreMask[p].copyTo(d.editIgnoreMask[p]);
}

int RoiRecordEdits::ApplyEditMasks(CammerData &d, const SysParam &param)
{
    int changed = 0;
    for (int p = 0; p < DetectCount && p < MaxPositions; ++p) {
        if (Follows(p, param))
            continue;
        for (int i = 0; i < MaxRois; ++i)
            d.liveRoiMasks[RoiSlot(p, i)] = d.editRoiMasks[RoiSlot(p, i)];
        if (p < static_cast<int>(d.editIgnoreMask.size()) && !d.editIgnoreMask[p].empty() &&
            cv::countNonZero(d.editIgnoreMask[p] != d.ignoreMask[p]) > 0) {
            d.editIgnoreMask[p].copyTo(d.ignoreMask[p]);
            changed |= 1 << p;
        }
    }
    return changed;
}

void RoiRecordEdits::MoveRoi(CammerData &d, int position, int roi, int dx, int dy)
{
    QList<ROIInterface *> &list = d.workRecord.roiLists[position];
    if (roi < 0 || roi >= list.size())
        return;
    ROIInterface *shape = list[roi];
    shape->Translate(dx, dy, d.imageWidth, d.imageHeight);
    shape->KeepInside(d.imageWidth, d.imageHeight, true);
    RefreshRoi(d, position, roi);
}

void RoiRecordEdits::RefreshRoi(CammerData &d, int position, int roi)
{
    QList<ROIInterface *> &list = d.workRecord.roiLists[position];
    if (roi < 0 || roi >= list.size())
        return;
    list[roi]->UpdateRect();
    d.editRoiMasks[RoiSlot(position, roi)] = list[roi]->CreateMask();
}

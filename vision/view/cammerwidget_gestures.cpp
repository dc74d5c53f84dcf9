// The camera view: touch and mouse gestures, and drawing, selecting and moving ROIs on the template.
#include "vision/view/cammerwidget.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"
#include "vision/record/funccodes.h"
#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/shapes/repolygon.h"
#include "vision/shapes/roiinterface.h"
#include "vision/record/roirecordedits.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

// Turns mouse and touch events on a camera view into panning, camera choice and ROI editing on the
// template. A press settles what the gesture is and keeps it in editState: 1 drawing, 2 moving, 3
// dragging a handle, 5 a rectangle or circle pressed but not yet dragged. Moves act on that state,
// and release commits or drops the result; a polygon drawn by clicks stays in state 1 across
// releases. dragActive marks gestures on rectangles and circles, polygonEditing those on polygons.
// New shapes go through RoiRecordEdits::AddRoi, moved or resized ones through RefreshRoi.
void CammerWidget::mousePressEvent(QMouseEvent *event)
{
    if (IsSelectedCamera()) {
        context_->SetPanAnchor(event->x(), event->y());
        ShowPixelValue(event->x(), event->y());
    }
    if (station.cameraIndex < CameraCount) {
        // CameraCount is one past the last camera index and means here that no single camera is
        // chosen, so the press offers this one.
        if (context_->SelectedCamera() == CameraCount) {
            emit click(station.cameraIndex);
        } else if (context_->ImageSource() != CameraViewContext::TemplateSource) {
            setCursor(Qt::ArrowCursor);
        } else if (IsSelectedCamera()) {
            // Read before EditPress, which clears the request. A press that served a copy ends
            // here and is not passed on to QWidget.
            const bool copy = context_->CopyRequest();
            EditPress(ImagePointOf(event->pos()));
            if (copy)
                return;
        }
    }
    QWidget::mousePressEvent(event);
}

void CammerWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (IsSelectedCamera())
        ShowPixelValue(event->x(), event->y());
    // On the template EditMove decides between editing and panning; on the other sources a drag
    // with the left button pans at once.
    if (EditingTemplate())
        EditMove(event, ImagePointOf(event->pos()));
    else if (context_->ImageSource() != CameraViewContext::TemplateSource && (event->buttons() & Qt::LeftButton))
        context_->PanImage(event->x(), event->y());
    QWidget::mouseMoveEvent(event);
}

void CammerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (EditingTemplate())
        EditRelease();
    QWidget::mouseReleaseEvent(event);
}

void CammerWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's own handler calls mousePressEvent, so the second press of a quick double click
    // still counts, for example as another polygon vertex.
    QWidget::mouseDoubleClickEvent(event);
}

namespace {
// Limit on the points in polygonPoints. Clicks can fill all 8096, freehand drawing stops at 8095,
// and SavePolygon hands over at most 8095.
constexpr int PolygonBuffer = 8096;
// While a temperature polygon is clicked together, the eleventh vertex is refused with a warning.
constexpr int TemperaturePolygonVertices = 10;

// Reuses gpWarnbox without blocking when it exists, and falls back to a modal box while the
// pointer is null.
void ShowSharedWarning(const QString &text)
{
    if (!gpWarnbox) {
        Warnbox::ShowModal(text);
        return;
    }
    gpWarnbox->setText(text);
    gpWarnbox->show();
}
}  // namespace

bool CammerWidget::EditingTemplate() const
{
    return station.cameraIndex < CameraCount && context_->ImageSource() == CameraViewContext::TemplateSource;
}

// Works back from a widget point to image pixels: the picture's corner is taken off here, and
// ImagePoint gets pan, scale and zoom for the rest. The result can lie outside the image, so the
// editor clamps it before keeping it but hit-tests with it as it is.
QPoint CammerWidget::ImagePointOf(const QPoint &w) const
{
    const QPoint p = w - pictureRect.topLeft();
    return RoiRecordEdits::ImagePoint(p.x(), p.y(), context_->ZoomOffsetX(), context_->ZoomOffsetY(), scaleX, scaleY,
                                      context_->ZoomFactor());
}

// Index of the selected ROI in the per-ROI arrays of the record, such as funcCode and minWH.
// Nothing is range-checked here; the callers make sure of SelectedShape first.
int CammerWidget::EditSlot() const
{
    return RoiSlot(context_->EditorPosition(), selectedRoi);
}

// Null when the editor position or selectedRoi points outside the lists, which covers no selection
// (-1) as well as an index left over after a list got shorter. The pointer is borrowed from the
// record's list.
ROIInterface *CammerWidget::SelectedShape() const
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return nullptr;
    const QList<ROIInterface *> &rois = station.workRecord.roiLists[e];
    return selectedRoi >= 0 && selectedRoi < rois.size() ? rois[selectedRoi] : nullptr;
}

// Drops an unfinished drawing and disarms the drawing tool along with the selection.
void CammerWidget::ClearSelection()
{
    polygonEditing = false;
    editState = 0;
    delete drawingShape;
    drawingShape = nullptr;
    context_->SetDrawMode(CameraViewContext::NoDrawing);
    polygonCount = 0;
    if (selectedRoi != -1) {
        // The flag has to go while selectedRoi still names the shape. Left set, it would make
        // FindSelectedROI select the shape again.
        if (ROIInterface *shape = SelectedShape())
            shape->SetSelected(0);
        selectedRoi = -1;
    }
}

// Brings selectedRoi in line with the shapes' own selected flags. The first flagged shape wins;
// when none is flagged, selectedRoi keeps its old value, which EditPress takes as the start of its
// search.
bool CammerWidget::FindSelectedROI()
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return false;
    const QList<ROIInterface *> &rois = station.workRecord.roiLists[e];
    for (int i = 0; i < rois.size(); ++i) {
        if (rois[i]->IsSelected()) {
            selectedRoi = i;
            return true;
        }
    }
    return false;
}

void CammerWidget::EditPress(const QPoint &raw)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return;
    editState = 0;
    mouseDown = true;
    // The request is used up before SlotCopyArea asks for confirmation, so a declined copy does
    // not turn the next press into another one.
    if (context_->CopyRequest()) {
        context_->SetCopyRequest(false);
        SlotCopyArea(raw);
        return;
    }
    // Every point the editor keeps lies inside the image, whatever the zoom, pan or finger did.
    const QPoint p = RoiRecordEdits::InsideImage(raw, station.imageWidth, station.imageHeight);
    const int mode = context_->DrawMode();
    if (mode != CameraViewContext::NoDrawing) {
        setCursor(Qt::CrossCursor);
        pressPoint = lastPoint = p;
        if (mode == CameraViewContext::DrawPolygon) {
            editState = 1;
            polygonEditing = true;
            // Freehand points are gathered by EditMove during the drag; without freehand each
            // press adds one vertex, up to the limits below.
            if (context_->Freehand())
                return;
            if (polygonCount >= PolygonBuffer)
                Warnbox::ShowModal(TextRow(35));
            else if (DefaultFuncCode() == FuncCode::Temperature && polygonCount >= TemperaturePolygonVertices)
                ShowSharedWarning(QCoreApplication::translate("CammerWidget", "注意：温度检测算法最多有10个顶点！"));
            else
                polygonPoints[polygonCount++] = p;
            update();
            return;
        }
        // drawingShape owns its shape until SaveNewROI hands it over, so one left from an earlier
        // gesture is freed first.
        delete drawingShape;
        drawingShape = mode == CameraViewContext::DrawCircle ? static_cast<ROIInterface *>(new Circle)
                                                             : static_cast<ROIInterface *>(new ClustomRect);
        drawingShape->setTopLeft(p);
        drawingShape->setBottomRight(p);
        // State 5 turns into 1 at the first move, so a press released without moving leaves no
        // shape behind.
        editState = 5;
        dragActive = true;
        return;
    }

    QList<ROIInterface *> &rois = station.workRecord.roiLists[e];
    int handle = -1;
    if (FindSelectedROI()) {
        ROIInterface *shape = rois[selectedRoi];
        const bool polygon = shape->Type() == RoiKind::Polygon;
        // Hit tests take the unclamped point, so a press beside the image is not pulled onto a
        // shape at its edge. A handle wins over the body: where both match, the press resizes.
        const bool onHandle = shape->HitHandle(raw, handle);
        if (onHandle || shape->Contains(raw)) {
            lastPoint = p;
            if (onHandle) {
                editState = 3;
                handleIndex = handle;
                if (polygon)
                    polygonEditing = true;
                else
                    dragActive = true;
            } else {
                setCursor(Qt::SizeAllCursor);
                editState = 2;
                if (polygon)
                    polygonEditing = true;
                else
                    dragActive = true;
            }
            update();
            return;
        }
        // A press off the selected shape just deselects it, and choosing another takes a further
        // press. previousRoi keeps the index as a possible source for SlotCopyArea.
        previousRoi = selectedRoi;
        selectedRoi = -1;
        setCursor(Qt::CrossCursor);
        pressPoint = lastPoint = p;
        shape->SetSelected(0);
        update();
        return;
    }
    const int n = rois.size();
    // The search starts at the last known index and wraps round: with 4 ROIs and start 2 it tries
    // 2, 3, 0, 1. With no ROIs the loop body does not run, so there is no division by zero.
    const int start = selectedRoi >= 0 && selectedRoi < n ? selectedRoi : 0;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (rois[i]->Contains(raw) || rois[i]->HitHandle(raw, handle)) {
            selectedRoi = i;
            // SlotNextROI later uses this point to step through the ROIs that overlap there.
            clickPoint = raw;
            rois[i]->SetSelected(1);
            handlePart = 0;
            setCursor(Qt::SizeAllCursor);
            // The press that selects a shape can go straight on to move it.
            editState = 2;
            lastPoint = p;
            if (rois[i]->Type() == RoiKind::Polygon)
                polygonEditing = true;
            else
                dragActive = true;
            break;
        }
    }
    update();
}

void CammerWidget::EditMove(QMouseEvent *event, const QPoint &raw)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return;
    const QPoint p = RoiRecordEdits::InsideImage(raw, station.imageWidth, station.imageHeight);
    FindSelectedROI();
    ROIInterface *shape = SelectedShape();
    // Less than 3 pixels on both axes counts as no move. lastPoint stays put then, so small steps
    // add up: from x 100, 102 is ignored and 103 moves the shape by 3.
    auto smallStep = [this, &p] { return qAbs(p.x() - lastPoint.x()) < 3 && qAbs(p.y() - lastPoint.y()) < 3; };
    if (dragActive) {
        // The first move changes 5 to 1 without asking for a repaint; PaintOverlay draws the shape
        // in state 1, and repaints follow from the second move on.
        if (editState == 5 || editState == 1) {
            if (drawingShape) {
                drawingShape->setBottomRight(p);
                drawingShape->UpdateRect();
            }
            if (editState == 1)
                update();
            editState = 1;
        } else if (editState == 2 && shape) {
            if (smallStep())
                return;
            pressPoint = p;
            shape->Translate(p.x() - lastPoint.x(), p.y() - lastPoint.y(), station.imageWidth, station.imageHeight);
            // The last argument is true when the whole shape was moved and false after a handle
            // drag; EditRelease makes the same distinction.
            shape->KeepInside(station.imageWidth, station.imageHeight, true);
            lastPoint = p;
            update();
        } else if (editState == 3 && shape) {
            pressPoint = p;
            shape->DragHandle(handleIndex, lastPoint, p);
            shape->KeepInside(station.imageWidth, station.imageHeight, false);
            lastPoint = p;
            update();
        }
        return;
    }
    if (polygonEditing) {
        if (editState == 1 && context_->Freehand()) {
            if (polygonCount < PolygonBuffer - 1)
                polygonPoints[polygonCount++] = p;
        } else if (editState == 2 && shape) {
            if (smallStep())
                return;
            pressPoint = p;
            // The move is tried on shifted bounds and dropped whole if it would break the 3-pixel
            // margin: in an image 640 wide the right edge may reach 636. After a refusal lastPoint
            // stays, so the next move is measured from the last accepted point.
            const QRect moved = shape->translated(p.x() - lastPoint.x(), p.y() - lastPoint.y());
            if (moved.left() >= 3 && moved.top() >= 3 && moved.right() <= station.imageWidth - 4 &&
                moved.bottom() <= station.imageHeight - 4) {
                shape->Translate(p.x() - lastPoint.x(), p.y() - lastPoint.y(), station.imageWidth, station.imageHeight);
                shape->UpdateRect();
                lastPoint = p;
            }
        } else if (editState == 3 && mouseDown && shape) {
            pressPoint = p;
            shape->DragHandle(handleIndex, lastPoint, p);
            lastPoint = p;
        }
        update();
        return;
    }
    int handle = -1;
    // The two handles of each pair add up to 7 and share a resize cursor. Polygons skip this and
    // get the general move cursor from the loop below.
    if (shape && shape->Type() != RoiKind::Polygon && shape->HitHandle(raw, handle)) {
        switch (handle) {
        case 0: case 7: setCursor(Qt::SizeFDiagCursor); break;
        case 2: case 5: setCursor(Qt::SizeBDiagCursor); break;
        case 3: case 4: setCursor(Qt::SizeHorCursor); break;
        case 1: case 6: setCursor(Qt::SizeVerCursor); break;
        default: break;
        }
        return;
    }
    for (ROIInterface *roi : station.workRecord.roiLists[e]) {
        if (roi->Contains(raw) || roi->HitHandle(raw, handle)) {
            setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    // Reached when no ROI lies under the pointer, so a drag on an empty part of the template pans
    // the picture.
    if (event->buttons() & Qt::LeftButton)
        context_->PanImage(event->x(), event->y());
    setCursor(Qt::ArrowCursor);
    update();
}

void CammerWidget::EditRelease()
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return;
    if (dragActive) {
        const int mode = context_->DrawMode();
        if (editState == 1) {
            const bool shapeTool = mode == CameraViewContext::DrawRectangle || mode == CameraViewContext::DrawCircle;
            // Both sides have to span at least 11 pixels: 100 to 109 makes 10 and is dropped, 100
            // to 110 makes 11 and is kept.
            const bool bigEnough = drawingShape && drawingShape->right() - drawingShape->left() + 1 > 10 &&
                                   drawingShape->bottom() - drawingShape->top() + 1 > 10;
            if (shapeTool && bigEnough) {
                if (station.workRecord.roiLists[e].size() >= MaxRois)
                    Warnbox::ShowModal(TextRow(36));
                else
                    SaveNewROI();
            }
            // Committed, refused at the limit or too small: the tool is disarmed either way.
            delete drawingShape;
            drawingShape = nullptr;
            context_->SetDrawMode(CameraViewContext::NoDrawing);
            editState = 0;
        } else if (editState == 5) {
            delete drawingShape;
            drawingShape = nullptr;
            context_->SetDrawMode(CameraViewContext::NoDrawing);
            editState = 0;
        }
        dragActive = false;
    }
    // A press that merely selected a shape ends here too, since it also sets state 2. KeepInside
    // comes first so that RefreshRoi works on the final outline.
    if (editState == 2 || editState == 3) {
        if (ROIInterface *shape = SelectedShape()) {
            shape->KeepInside(station.imageWidth, station.imageHeight, editState == 2);
            RoiRecordEdits::RefreshRoi(station, e, selectedRoi);
        }
        polygonEditing = false;
        editState = 0;
    } else if (polygonEditing && editState == 1 && context_->Freehand()) {
        // A freehand stroke needs at least 6 points, otherwise it is thrown away and the tool
        // disarmed.
        if (polygonCount > 5) {
            SavePolygon();
        } else {
            polygonEditing = false;
            editState = 0;
            context_->SetDrawMode(CameraViewContext::NoDrawing);
            polygonCount = 0;
            PlaceMovePanel();
        }
    }
    PlaceMovePanel();
    mouseDown = false;
    update();
}

// Hands drawingShape over to AddRoi. The member is cleared first, so the delete that follows in
// EditRelease meets a null pointer and not the shape just added. A negative index leaves the
// selection unchanged.
void CammerWidget::SaveNewROI()
{
    const int e = context_->EditorPosition();
    if (!drawingShape || e < 0 || e >= station.workRecord.roiLists.size())
        return;
    const int code = DefaultFuncCode();
    ROIInterface *shape = drawingShape;
    drawingShape = nullptr;
    const int index = RoiRecordEdits::AddRoi(station, e, shape, code, *SysParamLive);
    if (index >= 0)
        selectedRoi = index;
}

void CammerWidget::SavePolygon()
{
    const int e = context_->EditorPosition();
    if (editState != 1 || context_->DrawMode() != CameraViewContext::DrawPolygon || e < 0 ||
        e >= station.workRecord.roiLists.size())
        return;
    if (station.workRecord.roiLists[e].size() >= MaxRois) {
        Warnbox::ShowModal(TextRow(36));
        // Refused: the polygon is abandoned and the tool disarmed, so no 51st can follow.
        polygonEditing = false;
        editState = 0;
        context_->SetDrawMode(CameraViewContext::NoDrawing);
        polygonCount = 0;
        update();
        return;
    }
    // Too few points for an area: the drawing stays open, so vertices can still be added before
    // the next attempt.
    if (polygonCount < 3)
        return;
    const int code = DefaultFuncCode();
    auto *polygon = new RePolygon(std::min(polygonCount, PolygonBuffer - 1), polygonPoints.data());
    const int index = RoiRecordEdits::AddRoi(station, e, polygon, code, *SysParamLive);
    if (index >= 0)
        selectedRoi = index;
    polygonEditing = false;
    editState = 0;
    context_->SetDrawMode(CameraViewContext::NoDrawing);
    polygonCount = 0;
    PlaceMovePanel();
    update();
}

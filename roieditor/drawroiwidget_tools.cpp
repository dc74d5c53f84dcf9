// ROI and template editor column: the drawing, copy and delete tools handed to the current camera's view.
#include "roieditor/drawroiwidget.h"

#include <QPushButton>

#include "core/system/globals.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"
#include "vision/record/cammerdata.h"
#include "vision/view/cammerwidget.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

// Passes the drawing, copy and delete tools to the current camera's view through the shared
// EditorState: the slots set drawMode, freehand and copyRequest for the views to read. Every tool
// starts only while one camera is chosen and the templates are the source. Deletions change the
// working record and working mask, and nothing is stored until SlotSaveData runs.
bool DrawROIWidget::StartTool(int drawMode)
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return false;
    EditorState &editor = Editor();
    editor.copyRequest = false;
    if (CammerWidget *view = Screens()->CameraView(camera)) {
        view->ClearSelection();
        view->PlaceMovePanel();
    }
    editor.drawMode = drawMode;
    pCButtonDrawPloygn->setText(TextRow(53));
    return true;
}

void DrawROIWidget::SlotDrawRect()
{
    StartTool(1);
}

void DrawROIWidget::SlotDrawCircle()
{
    StartTool(4);
}

void DrawROIWidget::SlotDrawHand()
{
    // Tested here as well as in StartTool, so that the freehand flag stays as it was when the tool
    // does not apply.
    if (SingleCamera() < 0 || ImageSource != SourceTemplate)
        return;
    // Freehand and polygon share draw mode 2, and this flag tells them apart.
    Editor().freehand = true;
    StartTool(2);
}

void DrawROIWidget::SlotDrawPloygn()
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return;
    EditorState &editor = Editor();
    editor.freehand = false;
    editor.copyRequest = false;
    CammerWidget *view = Screens()->CameraView(camera);
    // In mode 2 a press asks the view to save the outline instead of starting a new one. The
    // freehand tool also sets mode 2, so a press after it takes this path too.
    if (editor.drawMode == 2) {
        if (view)
            view->SavePolygon();
        // Read again because SavePolygon can change the mode. While it is still 2 the outline is
        // not finished, and the button keeps its drawing text.
        if (editor.drawMode == 0)
            pCButtonDrawPloygn->setText(TextRow(53));
        if (view)
            view->update();
        return;
    }
    if (view) {
        view->ClearSelection();
        view->PlaceMovePanel();
    }
    editor.drawMode = 2;
    pCButtonDrawPloygn->setText(TextRow(33));
}

// Unlike the drawing tools it leaves the selection alone. The other tools set copyRequest to
// false, so choosing one of them ends the request.
void DrawROIWidget::SlotCopyArea()
{
    if (SingleCamera() < 0 || ImageSource != SourceTemplate)
        return;
    EditorState &editor = Editor();
    editor.copyRequest = true;
    editor.drawMode = 0;
    pCButtonDrawPloygn->setText(TextRow(53));
}

void DrawROIWidget::SlotDeleteROI()
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return;
    EditorScreens *screens = Screens();
    Editor().copyRequest = false;
    CammerWidget *view = screens->CameraView(camera);
    if (!view || view->selectedRoi < 0) {
        Warnbox::ShowModal(TextRow(65));
        return;
    }
    tipbox box(2);
    box.setText(TextRow(66));
    if (box.exec() != 1)
        return;
    // The box may have waited while the machine moved on.
    if (SingleCamera() == camera && ImageSource != SourceLive && view->selectedRoi >= 0) {
        // The selected index is read again after the box closes, because the selection may have
        // changed while it waited.
        view->DeleteROI(view->selectedRoi);
        view->selectedRoi = -1;
        view->PlaceMovePanel();
    }
    screens->Repaint();
}

void DrawROIWidget::SlotDeleteAllROI()
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return;
    EditorScreens *screens = Screens();
    Editor().copyRequest = false;
    tipbox box(2);
    box.setText(TextRow(67));
    if (box.exec() != 1)
        return;
    CammerWidget *view = screens->CameraView(camera);
    // Read after the box closes, so the deletion applies to the position being edited at that
    // moment; it must also be one the camera has.
    const int position = editPosition_;
    if (view && SingleCamera() == camera && ImageSource == SourceTemplate && position < view->station.positions) {
        // Count and list are cleared together, since they describe the same ROIs.
        view->station.workRecord.roiCount[position] = 0;
        CammerSingleton::ClearROIList(view->station.workRecord.roiLists[position]);
        view->selectedRoi = -1;
        view->PlaceMovePanel();
        // As for a single deletion, the working ignore mask changes; the file follows when the edits
        // are saved, so leaving without saving keeps the stored mask.
        view->station.editIgnoreMask[position].setTo(0);
        view->update();
    }
    screens->Repaint();
}

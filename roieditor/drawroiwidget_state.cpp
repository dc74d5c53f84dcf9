// ROI and template editor column: entering and leaving the editor, and the source, camera and position choices.
#include "roieditor/drawroiwidget.h"

#include <QPushButton>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "roieditor/editorcolumnpages.h"
#include "plant/editorhost.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"
#include "vision/record/cammerdata.h"
#include "vision/view/cammerwidget.h"
#include "widgets/combobox.h"
#include "widgets/warnbox.h"

// Turns the choices of source, camera and position into shared state that the camera views read,
// and opens and closes the editor column around them. The camera and position slots store their
// choice and then call SlotChangeSource with the current ImageSource, so resetting the views,
// checking the selected camera and loading the picture happen in one place. EnterEdit copies the
// live records to the working records before it chooses a source, and LeaveEdit sets ImageSource
// back to -1. A combo is set quietly when it only has to show a value, and with signals when its
// slot has to run.
int DrawROIWidget::SingleCamera() const
{
    const int camera = Screens()->SelectedCamera();
    return camera >= 0 && camera < CameraCount ? camera : -1;
}

// Overwrites unsaved edits in the working records, so it may run only when those edits are stored
// or can be dropped.
void DrawROIWidget::RefreshWorkingRecords()
{
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerWidget *view = Screens()->CameraView(c)) {
            view->station.workRecord.CopyFrom(view->station.liveRecord);
            view->LoadEditMasks();
        }
    }
}

// The camera's record and its view are tested separately, so a camera that has only one of them
// still gets that half reset.
void DrawROIWidget::ResetViews()
{
    EditorHost *host = Host();
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerData *data = host->Camera(c))
            data->shownTemplate = 0;
        if (CammerWidget *view = Screens()->CameraView(c)) {
            view->ClearSelection();
            view->PlaceMovePanel();
        }
    }
}

void DrawROIWidget::SetQuietly(ComboBox *combo, int row)
{
    // The earlier blocked state is put back instead of a plain false, so a call made while the
    // combo is already blocked leaves it blocked.
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(row);
    combo->blockSignals(blocked);
}

void DrawROIWidget::EnterEdit(bool turnPage)
{
    editing_ = true;
    autoFromAllCameras_ = false;
    // Makes the first switch to the templates copy the live records once more. An NG review starts
    // on live frames, so there the flag waits until the operator chooses the templates; later
    // switches keep the edits.
    refreshPending = true;
    areaPage = 0;
    RefreshWorkingRecords();
    const int viewMode = Host()->ViewMode();
    const int position = EditorColumnPages::EnterPosition(Host()->CyclePosition(), viewMode, Live(), DetectCount);
    // Set directly as well: while no source is chosen yet the position slot ignores the change.
    editPosition_ = position;
    Editor().editPosition = position;
    if (pComboChangeDetect->currentIndex() != position)
        pComboChangeDetect->setCurrentIndex(position);
    Screens()->SelectPickerDetect(position);
    const int wanted = viewMode == 2 ? SourceLive : SourceTemplate;
    // Setting a row that is already current emits no change, so the slot is called directly in
    // that case. LeaveEdit does not reset the combo, which makes this the usual case when the
    // editor is opened again.
    if (pComboChangeSource->currentIndex() == wanted)
        SlotChangeSource(wanted);
    else
        pComboChangeSource->setCurrentIndex(wanted);
    if (turnPage) {
        // Swaps 0 and 1. SlotChangePage has already run once at the end of the source change
        // above, so it must run again for the new page.
        areaPage = 1 - areaPage;
        SlotChangePage();
    }
}

// Stores nothing: edits stay in the working records until the next EnterEdit copies the live
// records over them.
void DrawROIWidget::LeaveEdit()
{
    EditorScreens *screens = Screens();
    editing_ = false;
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerWidget *view = screens->CameraView(c))
            view->ClearSelection();
    }
    // The views take new frames again: an NG review ended by the machine must not leave them on a
    // template or a stored picture.
    ImageSource = SourceNone;
    hide();
    Editor().drawMode = 0;
    screens->Repaint();
    // A second pass, because ImageSource and drawMode must be reset before the move panels are
    // placed and the views repaint.
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerWidget *view = screens->CameraView(c)) {
            view->PlaceMovePanel();
            view->update();
        }
    }
}

// Choosing the row already shown still reloads the source, because the slot is then called
// directly.
void DrawROIWidget::SetSourceIndex(int source)
{
    if (pComboChangeSource->currentIndex() == source)
        SlotChangeSource(source);
    else
        pComboChangeSource->setCurrentIndex(source);
}

// This is the combo's row, which can differ from ImageSource: LeaveEdit sets only the variable to
// -1.
int DrawROIWidget::SourceIndex() const
{
    return pComboChangeSource->currentIndex();
}

// The save result is true also when nothing had changed or the operator declined, so only a failed
// store keeps the column open for another try. The view mode is read again after the question, and
// the last three calls run on every path.
void DrawROIWidget::SlotReturn()
{
    EditorHost *host = Host();
    EditorScreens *screens = Screens();
    screens->HideCharKeypad();
    screens->HidePicker();
    ResetViews();
    screens->ZoomToMin();
    // A failed store keeps the column open on the edits, so the operator can save again; closing would
    // copy the live records over them at the next opening.
    const bool saved = SlotSaveData();
    // Asked after the save question: the machine may have ended the NG review meanwhile.
    if (saved && host->ViewMode() == 2) {
        // The review stays open, so only the source changes. When live frames are already chosen
        // there is nothing to load.
        if (pComboChangeSource->currentIndex() != SourceLive)
            pComboChangeSource->setCurrentIndex(SourceLive);
    } else if (saved) {
        Editor().copyRequest = false;
        LeaveEdit();
        host->ReturnToNormalView();
    }
    host->SendParamToCameras();
    screens->SetZoomSliderVisible(false);
    screens->ShowViewMode(host->ViewMode());
}

// Runs from the combo and also directly from the camera and position slots. While nothing is
// edited they pass -1, which the range test rejects, so no picture is loaded.
void DrawROIWidget::SlotChangeSource(int source)
{
    if (source < SourceTemplate || source > SourceNgRecords)
        return;
    EditorHost *host = Host();
    EditorScreens *screens = Screens();
    EditorState &editor = Editor();
    // In the NG review every source but the live frames switches the alarm off, so each of them asks
    // for the same access as the template source.
    if (host->ViewMode() == 2 && source != SourceLive) {
        if (screens->CheckPermission() == 0) {
            // ImageSource still holds the previous source here, so a refused choice puts the combo
            // back on it.
            SetQuietly(pComboChangeSource, ImageSource);
            return;
        }
        host->AlarmOutputOff();
    }
    ImageSource = source;
    // The picker changes the source without the combo; the combo shows it, so choosing again works.
    SetQuietly(pComboChangeSource, source);
    editor.copyRequest = false;
    ResetViews();
    int camera = screens->SelectedCamera();
    // Index CameraCount means all cameras and is accepted only for live frames. With 4 cameras, a
    // selection of 4 stays for the live source, but for the templates the limit is 3 and the
    // selection falls back to camera 0.
    const int limit = source == SourceLive ? CameraCount : CameraCount - 1;
    if (camera < 0 || camera > limit) {
        camera = 0;
        screens->SetSelectedCamera(0);
        screens->ChangeCamera();
    }
    // Quiet, because SlotChangeCamera ends by calling this method and a signal would start the
    // change again.
    SetQuietly(pComboChangeCamera, camera);
    // Every source starts with these two texts; the template case below replaces them, so they
    // must be set before the switch.
    pCButtonTempLast->setText(TextRow(59));
    pCButtonTempNext->setText(TextRow(62));
    screens->ZoomToMin();
    screens->SetZoomSliderVisible(source != SourceLive && camera != CameraCount);
    switch (source) {
    case SourceTemplate:
        pCButtonDrawPloygn->setText(TextRow(53));
        pCButtonTempLast->setText(TextRow(559));
        pCButtonTempNext->setText(TextRow(560));
        editor.drawMode = 0;
        if (refreshPending) {
            refreshPending = false;
            RefreshWorkingRecords();
        }
        ShowTemplate(0);
        break;
    case SourceLive:
        if (host->ViewMode() == 2) {
            for (int c = 0; c < CameraCount; ++c) {
                if (CammerWidget *v = screens->CameraView(c))
                    v->station.blinkState = 0;
            }
        }
        emit recentNgImg(tr("实时画面"));
        break;
    case SourceRecentNg:
        ShowRecentNg(0, true);
        break;
    default:
        // Kind 1 lists the OK records and 0 the NG records. LoadPic must run before RecordTitle,
        // which reads the count, index and name it sets.
        recordKind = source == SourceOkRecords ? 1 : 0;
        recordIndex = 0;
        LoadPic();
        emit recentNgImg(RecordTitle());
        RepaintView();
        break;
    }
    SlotChangePage();
}

CammerData *DrawROIWidget::SingleData() const
{
    const int camera = SingleCamera();
    return camera >= 0 ? Host()->Camera(camera) : nullptr;
}

// With all cameras chosen SingleCamera gives -1, so this relies on CameraView returning null for
// -1.
void DrawROIWidget::RepaintView()
{
    if (CammerWidget *view = Screens()->CameraView(SingleCamera()))
        view->update();
}

// A refused choice sets the combo back to the camera that is still selected. An accepted one is
// stored first, because SlotChangeSource reads the selection from the screens.
void DrawROIWidget::SlotChangeCamera(int index)
{
    EditorScreens *screens = Screens();
    const int current = screens->SelectedCamera();
    int camera = index;
    if (index == CameraCount) {
        // A negative answer means that all cameras cannot be chosen with the current source.
        camera = EditorColumnPages::CameraAfterChoice(index, ImageSource, CameraCount);
        if (camera < 0) {
            SetQuietly(pComboChangeCamera, current);
            return;
        }
    } else if (!screens->IsPanelVisible(index)) {
        SetQuietly(pComboChangeCamera, current);
        Warnbox::ShowModal(tr("此相机未启用"));
        return;
    }
    screens->SetSelectedCamera(camera);
    screens->ChangeCamera();
    SlotChangeSource(ImageSource);
}

void DrawROIWidget::SlotChangeDetect(int position)
{
    if (position < 0 || position >= MaxPositions)
        return;
    // Nothing is stored on this path: a position choice counts only with one camera chosen and a
    // source other than live frames.
    if (SingleCamera() < 0 || ImageSource < SourceTemplate || ImageSource == SourceLive)
        return;
    EditorState &editor = Editor();
    editor.copyRequest = false;
    const SysParam &live = Live();
    const bool twoSided = TwoSided();
    // Two-sided positions come in pairs and the low bit gives the kind: position 2 has kind 0 and
    // position 3 has kind 1. Otherwise the position itself is the kind.
    const int kind = twoSided ? (position & 1) : position;
    if (kind == 0 && live.slot[Slot::ProductDetection] == 0) {
        Warnbox::ShowModal(TextRow(118));
        // Signals stay on, so this slot runs again for position 1, whose kind is 1 and which
        // therefore passes the test above.
        pComboChangeDetect->setCurrentIndex(1);
        return;
    }
    const bool shared = live.slot[Slot::CavityUsesProductParams] != 0;
    // The flag is cleared before the box opens, so a position change handled while the box waits
    // does not show the note a second time.
    if (SharedParamNotePending == 1 && shared && ImageSource == SourceTemplate) {
        if (!twoSided && kind == 1 && live.slot[Slot::PositionEnabled0] != 0) {
            SharedParamNotePending = 0;
            Warnbox::ShowModal(TextRow(119));
        } else if (twoSided && position > 1) {
            SharedParamNotePending = 0;
            Warnbox::ShowModal(TextRow(371));
        }
    }
    if (CammerWidget *view = Screens()->CameraView(SingleCamera()))
        view->ClearSelection();
    editPosition_ = position;
    editor.editPosition = position;
    SetQuietly(pComboChangeDetect, position);
    SlotChangeSource(ImageSource);
}

// Toggles between live frames and a template, in view mode 2 only.
void DrawROIWidget::SlotAutoChange()
{
    EditorHost *host = Host();
    EditorScreens *screens = Screens();
    if (host->ViewMode() != 2)
        return;
    if (ImageSource == SourceLive && SingleCamera() < 0 && CameraCount > 0) {
        // All cameras are shown: templates are shown one camera at a time, so the first NG camera's
        // (camera 1's when none is NG); the toggle back shows all cameras again.
        int camera = 0;
        // Counts down so that the lowest NG camera is written last: with indexes 1 and 3 NG,
        // camera ends at 1.
        for (int c = CameraCount - 1; c >= 0; --c) {
            const CammerData *data = host->Camera(c);
            if (data && !data->overallOk)
                camera = c;
        }
        screens->SetSelectedCamera(camera);
        screens->ChangeCamera();
        pComboChangeSource->setCurrentIndex(SourceTemplate);
        // The source slot may have been refused by the permission check. ImageSource is then still
        // live, and the selection made above has to be undone.
        if (ImageSource == SourceTemplate) {
            autoFromAllCameras_ = true;
        } else {
            screens->SetSelectedCamera(CameraCount);
            screens->ChangeCamera();
            SetQuietly(pComboChangeCamera, CameraCount);
        }
        return;
    }
    if (SingleCamera() < 0)
        return;
    if (ImageSource == SourceLive) {
        autoFromAllCameras_ = false;
        pComboChangeSource->setCurrentIndex(SourceTemplate);
    } else if (ImageSource == SourceTemplate) {
        if (autoFromAllCameras_) {
            autoFromAllCameras_ = false;
            // Selected before the source changes, so SlotChangeSource finds CameraCount, keeps it
            // for live frames and shows it in the camera combo.
            screens->SetSelectedCamera(CameraCount);
            screens->ChangeCamera();
        }
        pComboChangeSource->setCurrentIndex(SourceLive);
        // Going to the template switched the alarm output off; back on live frames each NG view
        // starts its alarm timer again at 1000 ms.
        for (int c = 0; c < CameraCount; ++c) {
            CammerWidget *view = screens->CameraView(c);
            if (view && !view->station.overallOk) {
                view->station.blinkState = 0;
                if (view->alarmTimer)
                    view->alarmTimer->start(1000);
            }
        }
    }
}

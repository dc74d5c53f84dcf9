// The camera view: the move and size panel beside a selected ROI, and its sliders and buttons.
#include "vision/view/cammerwidget.h"

#include <QSignalBlocker>
#include <QLabel>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/funccodes.h"
#include "vision/shapes/roiinterface.h"
#include "vision/view/roipanelcontrols.h"
#include "vision/view/roipanellayout.h"
#include "vision/record/roirecordedits.h"
#include "widgets/kitglobals.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/slider.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

// Places the panel beside the selected ROI and carries its sliders and buttons over to the working
// record. PlaceMovePanel is the common refresh after a change of selection, function, part or move
// mode, and without a selection it hides the controls. SetupPanelSliders shows stored values with
// signals blocked; StoreParam writes a slider's value back and asks the engine for a preview.
// selectedRoi is shared with the gestures, while moveMode, handlePart and paramHalf say what the
// panel's buttons and sliders act on.
void CammerWidget::PlaceMovePanel()
{
    // Ends the highlight PaintOverlay draws for a parameter preview. StoreParam does not place the
    // panel, so it leaves the flag alone.
    station.previewShown = false;
    RoiPanelControls &c = *panel_;
    ROIInterface *shape = SelectedShape();
    if (!shape) {
        c.HideAll();
        // With no selection the move mode and the chosen part start over, so the next ROI does not
        // inherit them.
        moveMode = 0;
        handlePart = 0;
        c.moveAllButton->setText(TextRow(12));
        update();
        return;
    }
    const SysParam &param = *SysParamLive;
    const bool details = param.slot[Slot::ShowDetails] != 0;
    int y = RoiPanelLayout::PanelTop(shape->y(), shape->height(), scaleY, details, ScreenHeight);
    const int sliderWidth = ScreenWidth / 2 + 45;
    c.sensitivitySlider->setGeometry(400, y, sliderWidth, 45);
    if (details) {
        // The details add two slider rows and push the buttons down: from a top of 200 the button
        // row lands at 350 with details and at 250 without.
        c.areaSlider->setGeometry(400, y + 50, sliderWidth, 45);
        c.minWHSlider->setGeometry(400, y + 100, sliderWidth, 45);
        y += 100;
    }
    y += 50;
    // The part button takes the longest caption of the shape's parts, so it keeps one width while
    // stepping through them.
    const int partWidth = c.PartButtonWidth(RoiPanelLayout::PartCaptions(shape->Type(), shape->HandleCount()),
                                            RoiPanelLayout::PartWidth, RoiPanelLayout::WidestPart);
    const QVector<QPair<int, int>> row = RoiPanelLayout::ButtonRow(LanguageIndex, partWidth);
    QWidget *rowControls[] = {c.funcLabel, c.funcButton, c.paraShowButton, c.outputCombo, c.nextRoiButton,
                              c.objectButton, c.stepButtons[0], c.stepButtons[1], c.stepButtons[2],
                              c.stepButtons[3]};
    // The widths and positions in row are matched to rowControls by index, so both must keep the
    // same order and row must not hold more than the 10 controls listed.
    for (int i = 0; i < row.size(); ++i)
        rowControls[i]->setGeometry(row[i].first, y, row[i].second, 45);
    // Reset before SetupPanelSliders, which reads it to choose range and value; a newly placed
    // panel starts with the first half.
    paramHalf = false;
    const int code = station.workRecord.funcCode[EditSlot()];
    SetupPanelSliders(code);

    for (ColorButton *button : c.moveButtons)
        button->show();
    c.moveAllButton->show();
    c.paraShowButton->setVisible(HasParamHalves(code));
    // In move modes 1 and 2 the setting controls give way to the move buttons; mode 0 brings back
    // those that suit the function.
    if (moveMode != 0) {
        for (QWidget *w : c.SettingControls())
            w->hide();
    } else {
        // Black and white area functions have no size slider, and similarity has neither size nor
        // area slider, even with details switched on.
        c.minWHSlider->setVisible(details && code != FuncCode::BlackArea && code != FuncCode::WhiteArea &&
                                  code != FuncCode::Similarity);
        c.areaSlider->setVisible(details && code != FuncCode::Similarity);
        const bool func = RoiPanelLayout::FuncButtonShown(param, ThermalOrSimulated());
        c.funcButton->setVisible(func);
        c.funcLabel->setVisible(func);
        c.sensitivitySlider->show();
        c.objectButton->show();
        for (ColorButton *button : c.stepButtons)
            button->show();
        c.nextRoiButton->show();
        // The output choice is offered at editor position 0 alone, and only while the ejector
        // pulse parameter is not zero. That is why outputChoice is indexed by the ROI number and
        // not by the slot.
        const bool output = context_->EditorPosition() == 0 && param.slot[Slot::ProductNgEjectorPulse] != 0;
        if (output) {
            // Showing the stored choice must not be signalled as if the operator had picked it.
            const QSignalBlocker blocker(c.outputCombo);
            c.outputCombo->setCurrentIndex(station.workRecord.outputChoice[selectedRoi]);
        }
        c.outputCombo->setVisible(output);
    }
    // Captions depend on the shape and the chosen part, so they are renewed here after
    // SlotChangeObject has moved handlePart on.
    const QStringList steps = RoiPanelLayout::StepCaptions(shape->Type(), handlePart);
    for (int j = 0; j < 4; ++j)
        c.stepButtons[j]->setText(steps[j]);
    c.objectButton->setText(RoiPanelLayout::PartCaption(shape->Type(), handlePart));
    update();
}

void CammerWidget::SetupPanelSliders(int code)
{
    const int slot = EditSlot();
    RoiPanelControls &c = *panel_;
    c.funcButton->setText(TextRow(FuncPanelTextRow(code)));
    // Both arrays are indexed by the parameter number, so FuncParam::A, B and C have to stay 0, 1
    // and 2 in this order.
    Slider *sliders[] = {c.minWHSlider, c.sensitivitySlider, c.areaSlider};
    const int32_t stored[] = {station.workRecord.minWH[slot], station.workRecord.sensitivity[slot], station.workRecord.area[slot]};
    for (int param = FuncParam::A; param <= FuncParam::C; ++param) {
        const FuncParamSpec limits = FuncParamRange(code, param, paramHalf);
        // A parameter the function does not use leaves its slider untouched; PlaceMovePanel
        // decides separately whether it is visible.
        if (!limits.used)
            continue;
        // Setting up shows a stored value clamped; it stays stored until the slider itself moves.
        const QSignalBlocker blocker(sliders[param]);
        SetupSlider(sliders[param], limits.minimum, limits.maximum, 1, FuncParamShown(code, param, paramHalf, stored[param]),
                    TextRow(limits.textRow));
    }
}

// Writes one slider value to the selected ROI: A goes to minWH, B to sensitivity and C to area.
// Without a selection the value is dropped, because EditSlot would not name a real ROI.
void CammerWidget::StoreParam(int param, int value)
{
    if (!SelectedShape())
        return;
    const int slot = EditSlot();
    const int code = station.workRecord.funcCode[slot];
    int32_t *target = param == FuncParam::A ? &station.workRecord.minWH[slot]
                      : param == FuncParam::B ? &station.workRecord.sensitivity[slot]
                                              : &station.workRecord.area[slot];
    *target = FuncParamStored(code, param, paramHalf, *target, value);
    const bool packed = (code == FuncCode::Spot && param == FuncParam::A) || code == FuncCode::Temperature;
    if (!packed)
        context_->RestartHintTimer();
    // Has to follow the store, so that the preview can work with the new value in the record.
    station.engine->PreviewROI(context_->EditorPosition(), selectedRoi);
    update();
}

void CammerWidget::SlotMinWH(int value) { StoreParam(FuncParam::A, value); }
void CammerWidget::SlotSensitivity(int value) { StoreParam(FuncParam::B, value); }
void CammerWidget::SlotArea(int value) { StoreParam(FuncParam::C, value); }

void CammerWidget::SlotChangeParaShow()
{
    // Flips even for functions without halves, where the sliders are not set up again.
    // PlaceMovePanel sets it back to the first half.
    paramHalf = !paramHalf;
    if (SelectedShape()) {
        const int code = station.workRecord.funcCode[EditSlot()];
        if (HasParamHalves(code))
            SetupPanelSliders(code);
    }
    update();
}

void CammerWidget::SlotChangeFunc()
{
    if (!SelectedShape())
        return;
    // The one next-code search of the system, shared with the editor column.
    ChangeFuncCode(station.workRecord, EditSlot(), *SysParamLive, ThermalOrSimulated());
    PlaceMovePanel();
    paramHalf = false;
}

void CammerWidget::SlotOutN(int index)
{
    // The same condition on position 0 as in PlaceMovePanel, so a late or negative index, such as
    // the -1 of an empty combo box, changes nothing.
    if (context_->EditorPosition() != 0 || !SelectedShape() || index < 0 || index > MaxOutputChoice)
        return;
    station.workRecord.outputChoice[selectedRoi] = index;
}

void CammerWidget::SlotChangeObject()
{
    ROIInterface *shape = SelectedShape();
    if (!shape)
        return;
    // Steps through the parts and wraps to the first: with 8 handles, 7 is followed by 0.
    handlePart = handlePart + 1 >= shape->HandleCount() ? 0 : handlePart + 1;
    PlaceMovePanel();
    update();
}

void CammerWidget::SlotAdd10() { SlotSize(0); }
void CammerWidget::SlotAdd1() { SlotSize(1); }
void CammerWidget::SlotSub1() { SlotSize(2); }
void CammerWidget::SlotSub10() { SlotSize(3); }

// step 0 to 3 stands for plus 10, plus 1, minus 1 and minus 10 on the chosen part. The shape is
// adjusted, kept inside the image and then refreshed in the record; the panel itself is not placed
// again.
void CammerWidget::SlotSize(int step)
{
    ROIInterface *shape = SelectedShape();
    if (!shape)
        return;
    shape->Adjust(handlePart, step, station.imageWidth, station.imageHeight);
    shape->KeepInside(station.imageWidth, station.imageHeight, false);
    RoiRecordEdits::RefreshRoi(station, context_->EditorPosition(), selectedRoi);
    update();
}

void CammerWidget::SlotMove(int dx, int dy)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return;
    // Mode 2 moves every ROI of the position by the same step; modes 0 and 1 move the selected
    // one.
    if (moveMode == 2) {
        for (int i = 0; i < station.workRecord.roiLists[e].size(); ++i)
            RoiRecordEdits::MoveRoi(station, e, i, dx, dy);
    } else if (SelectedShape()) {
        RoiRecordEdits::MoveRoi(station, e, selectedRoi, dx, dy);
    }
    PlaceMovePanel();
    update();
}

void CammerWidget::SlotMoveT() { SlotMove(0, -1); }
void CammerWidget::SlotMoveB() { SlotMove(0, 1); }
void CammerWidget::SlotMoveL() { SlotMove(-1, 0); }
void CammerWidget::SlotMoveR() { SlotMove(1, 0); }

void CammerWidget::SlotMoveAll()
{
    if (SelectedShape()) {
        // Cycles 0, 1, 2, 0. Without a selection the mode is not advanced, and PlaceMovePanel sets
        // it to 0.
        moveMode = (moveMode + 1) % 3;
        panel_->moveAllButton->setText(RoiPanelLayout::MoveModeCaption(moveMode));
    }
    PlaceMovePanel();
}

// Goes to the next ROI under the last selecting click, so areas lying on top of each other can be
// reached in turn.
void CammerWidget::SlotNextROI()
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size())
        return;
    QList<ROIInterface *> &rois = station.workRecord.roiLists[e];
    const int n = rois.size();
    int a = selectedRoi;
    int handle = -1;
    for (int k = 0; k < n; ++k) {
        // Starts behind the selected ROI and comes to it last: with 4 ROIs and 2 selected it tries
        // 3, 0, 1, 2. With no selection (-1) it starts at 0.
        a = a + 1 >= n ? 0 : a + 1;
        if (rois[a]->Contains(clickPoint) || rois[a]->HitHandle(clickPoint, handle)) {
            // Must come before the new selection, since it clears the old shape's flag and sets
            // selectedRoi to -1.
            ClearSelection();
            selectedRoi = a;
            rois[a]->SetSelected(1);
            PlaceMovePanel();
            update();
            return;
        }
    }
}

void CammerWidget::SlotCopyArea(QPoint point)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= station.workRecord.roiLists.size() || station.workRecord.roiLists[e].isEmpty())
        return;
    tipbox box(2);
    box.setText(TextRow(38));
    if (box.exec() != 1)
        return;
    const int n = station.workRecord.roiLists[e].size();
    if (n >= MaxRois) {
        Warnbox::ShowModal(TextRow(36));
        return;
    }
    // The source is the selected ROI, else the one deselected last, else the newest. previousRoi
    // is checked against the count because the list may have become shorter since.
    int source = n - 1;
    if (selectedRoi >= 0)
        source = selectedRoi;
    else if (previousRoi >= 0 && previousRoi < n)
        source = previousRoi;
    // Set before copying, so the source is selected if CopyRoi returns a negative index; on
    // success the copy takes over.
    selectedRoi = source;
    const int index = RoiRecordEdits::CopyRoi(station, e, source, point);
    if (index >= 0)
        selectedRoi = index;
    PlaceMovePanel();
    update();
}

// Deletes by index at the current editor position and repaints; selectedRoi and the panel are not
// touched here.
void CammerWidget::DeleteROI(int roi)
{
    RoiRecordEdits::DeleteRoi(station, context_->EditorPosition(), roi);
    update();
}

// What the editor's host cannot answer from the running plant and only the main window can: the editor's
// tools and the position it edits, the camera shown and the camera grid, the camera views and their
// panels, the image picker, the keypad and the zoom, the view mode shown, the help viewer and the password
// box; with what the cycle asks of the editor's screens. The main window implements it; the plant's
// editor host and the cycle ask it.
#pragma once

#include "plant/cycle/cycleeditorscreens.h"

class CammerWidget;

class EditorScreens : public CycleEditorScreens
{
public:
    virtual ~EditorScreens() = default;

    // Draw mode off and the camera views repainted; the main window repainted.
    virtual void EndDrawing() = 0;
    virtual void Repaint() = 0;
    // The panels' titles and the side column set for view mode `viewMode`.
    virtual void ShowViewMode(int viewMode) = 0;

    // The character keypad hidden (its typing ended); the image picker hidden, and a position clicked in it.
    virtual void HideCharKeypad() = 0;
    virtual void HidePicker() = 0;
    virtual void SelectPickerDetect(int position) = 0;

    // The position the camera views edit.
    virtual void SetEditPosition(int position) = 0;
    virtual int EditPosition() const = 0;
    // The camera shown alone, or CameraCount while all are shown, and the camera grid laid out for it.
    virtual int SelectedCamera() const = 0;
    virtual void SetSelectedCamera(int camera) = 0;
    virtual void ChangeCamera() = 0;
    // Height of the main window.
    virtual int WindowHeight() const = 0;
    // Zoom back to 1, and the zoom slider shown or hidden.
    virtual void ZoomToMin() = 0;
    virtual void SetZoomSliderVisible(bool visible) = 0;
    // The panel of `camera` is shown; the view of `camera`, null when there is none.
    virtual bool IsPanelVisible(int camera) const = 0;
    virtual CammerWidget *CameraView(int camera) const = 0;

    // The editor's tool requests: draw mode, the freehand trace, a copy at the next press.
    virtual int DrawMode() const = 0;
    virtual void SetDrawMode(int mode) = 0;
    virtual bool Freehand() const = 0;
    virtual void SetFreehand(bool freehand) = 0;
    virtual bool CopyRequest() const = 0;
    virtual void SetCopyRequest(bool request) = 0;

    // The help viewer on its alarm page.
    virtual void ShowAlarmHelp() = 0;
    // The password box for level 1: true when it was accepted and left an access level above 0.
    virtual bool AskPassword() = 0;
};

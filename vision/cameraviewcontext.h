// What the camera views and their panels read of the main window (camera shown, view mode, the editor's
// image source, stored picture and position, zoom and pan, draw mode) and the few things they hand to it
// (cursor readout, pan, the hint timer, the image picker), so that views run without the whole window.
// What they show of the running plant comes from their station's StationContext.
#pragma once

#include <QImage>
#include <QString>

class CameraViewContext
{
public:
    // View modes of the main window.
    enum ViewMode { NormalView = 0, ResultView = 1, NgView = 2, RoiEditView = 3 };
    // What the views show.
    enum ImageSource { TemplateSource = 0, LiveSource = 1, RecentNgSource = 2, OkRecordSource = 3,
                       NgRecordSource = 4 };
    // Tools of the ROI editor.
    enum DrawMode { NoDrawing = 0, DrawRectangle = 1, DrawPolygon = 2, DrawCircle = 4 };

    virtual ~CameraViewContext() = default;

    // The camera shown over the whole screen, or CameraCount while all cameras are shown.
    virtual int SelectedCamera() const = 0;
    // Shows camera `camera` alone, or all cameras for CameraCount (the panels' camera selector).
    virtual void SetSelectedCamera(int camera) = 0;
    virtual int ViewMode() const = 0;
    // What the ROI editor shows on the views.
    virtual int ImageSource() const = 0;
    // The position the ROI editor works on.
    virtual int EditorPosition() const = 0;

    // Zoom of the single camera shown: painter translated by the offsets, then scaled by the factor.
    virtual double ZoomFactor() const = 0;
    virtual double ZoomOffsetX() const = 0;
    virtual double ZoomOffsetY() const = 0;
    // Last press point in widget coordinates, the start of a pan.
    virtual void SetPanAnchor(int x, int y) = 0;
    // Moves a zoomed image with the finger (widget coordinates of the move).
    virtual void PanImage(int x, int y) = 0;
    // Image point under the cursor, also outside the image, and its pixel value; the zoom anchors on it.
    virtual void SetCursorReadout(int imageX, int imageY, int value) = 0;

    virtual int DrawMode() const = 0;
    virtual void SetDrawMode(int mode) = 0;
    // The polygon tool traces freehand instead of collecting clicked vertices.
    virtual bool Freehand() const = 0;
    // The editor's copy button asked for a copy at the next press on a view.
    virtual bool CopyRequest() const = 0;
    virtual void SetCopyRequest(bool request) = 0;
    // A parameter was set by a slider: the hint on the view restarts its 3 s.
    virtual void RestartHintTimer() = 0;
    // The stored OK or NG picture that the ROI editor has loaded for sources 3 and 4; null when none.
    virtual QImage RecordImage() const = 0;

    // The ROI title's camera label: hides the image picker when it is shown, else shows it window-modal at
    // (0, y).
    virtual void ToggleImagePicker(int y) = 0;

    // The context of the process: the one set last, else a default state with everything at rest
    // (live source, normal view, all cameras shown, no zoom).
    static CameraViewContext *Current();
    // Null restores the default. The caller keeps ownership.
    static void SetCurrent(CameraViewContext *context);
};

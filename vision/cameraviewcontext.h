// What the camera views, their panels and engines read of the main window (camera shown, view mode, image
// source, positions, zoom and pan, draw mode, safety-door run) and the few things they hand to it
// (cursor readout, pan, operator log, temperature list, picture states), so that views and engines run
// without the whole window.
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
    virtual int ImageSource() const = 0;
    // Whether the IO board's port is open: every camera title says so while it is not.
    virtual bool IoBoardConnected() const = 0;
    // Whether the titles show the cameras' last verdict: not while the IO board is away and nothing was
    // judged since it went (a manual capture judges without it).
    virtual bool VerdictShown() const = 0;
    // The position the ROI editor works on, and the position the cycle evaluates and shows.
    virtual int EditorPosition() const = 0;
    virtual int CurrentPosition() const = 0;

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

    // One line of the operator log.
    virtual void InsertRecord(const QString &text) = 0;
    // A temperature camera `camera` measured in the current evaluation, in the order measured.
    virtual void AppendTemperature(int camera, int value) = 0;

    // Set while the cycle evaluates a detection that the safety door triggered; the NG picture says so.
    virtual bool SafetyDoorRun() const = 0;
    // The picture state of (camera, position): how far its NG and OK pictures have got, and how an
    // alarm was cleared; the stamp on the NG picture moves it on.
    virtual int PictureState(int camera, int position) const = 0;
    virtual void SetPictureState(int camera, int position, int state) = 0;

    // What the camera panels' titles show: the detection and display states (CycleState's values), the
    // remaining delay in seconds of the first position whose delay runs (0 when none) and the camera's
    // production counters.
    virtual int DetectionState() const = 0;
    virtual int DisplayState() const = 0;
    virtual double DelayCountdown() const = 0;
    virtual quint32 CameraNgCount(int camera) const = 0;
    virtual quint32 CameraTotalCount(int camera) const = 0;
    // The ROI title's camera label: hides the image picker when it is shown, else shows it window-modal at
    // (0, y).
    virtual void ToggleImagePicker(int y) = 0;

    // The context of the process: the one set last, else a default state with everything at rest
    // (live source, normal view, all cameras shown, no zoom), which logs operator lines to the program log.
    static CameraViewContext *Current();
    // Null restores the default. The caller keeps ownership.
    static void SetCurrent(CameraViewContext *context);
};

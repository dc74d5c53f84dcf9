// What the ROI and template editor column and the image picker need of the running plant and the
// screens: the cycle's state, the cameras' data and engines, the re-check's evaluation and verdict, the IO
// outputs, the operator log and the return to the normal view; the editor state the screens keep (camera
// shown, edited position, draw and copy requests), the camera views, the access check and the zoom. The
// plant's host (PlantEditorHost) is installed once the window is built; until then a built-in host keeps
// the editor state itself and has no camera views, so the column and the picker also work on their own.
#pragma once

#include <QSqlQuery>
#include <QStringList>

#include "core/system/hostslot.h"
#include "plant/mouldrecheck.h"

class CammerAlgorithm;
class CammerData;
class CammerWidget;

class EditorHost : public HostSlot<EditorHost>
{
public:
    EditorHost() = default;
    virtual ~EditorHost();
    EditorHost(const EditorHost &) = delete;
    EditorHost &operator=(const EditorHost &) = delete;

    // Draw mode off and the camera views repainted.
    virtual void EndDrawing();
    // One line of the operator log.
    virtual void InsertRecord(const QString &text);
    // The change lines of a save recorded through `query` inside the save's open transaction on PARAM.db,
    // so that they reach the operator log with the change or not at all (the next start writes those a
    // power cut left out); false when they could not be recorded, which undoes the save. The built-in host
    // keeps the lines of the last save in memory.
    virtual bool StageRecords(QSqlQuery query, const QStringList &lines);
    // The lines of the committed save written to the operator log.
    virtual void WriteStagedRecords();
    // A committed save changed areas of a camera (they were taught again).
    virtual void AreasTaught();
    // View mode 0; after the area check that follows a training, the editor's hold on the cycle
    // released and the cycle handed back (the plant ends the training).
    virtual void ReturnToNormalView();
    // The panels' titles and the side column set for the view mode in force.
    virtual void ShowViewMode();
    // The character keypad hidden (its typing ended), and the image picker hidden.
    virtual void HideCharKeypad();
    virtual void HidePicker();
    // Every camera view's live temperature regions sent to its camera again.
    virtual void SendParamToCameras();
    // The position the camera views edit.
    virtual void SetEditPosition(int position);
    virtual int EditPosition() const;
    // The position the machine cycle is at.
    virtual int CyclePosition() const;
    // The camera shown alone, or CameraCount while all are shown; the camera grid is not laid out again.
    virtual int SelectedCamera() const;
    virtual void SetSelectedCamera(int camera);
    // Lays the camera grid out again for the selected camera.
    virtual void ChangeCamera();
    // 0 normal, 1 result, 2 NG review, 3 ROI editing.
    virtual int ViewMode() const;
    // Height of the main window (the picker stands 60 pixels shorter).
    virtual int WindowHeight() const;
    // The access level to act with (a password box when needed); 0 refuses.
    virtual int CheckPermission();
    // Alarm output (output 2) off and the output word published.
    virtual void AlarmOutputOff();
    // Zoom back to 1, and the zoom slider shown or hidden.
    virtual void ZoomToMin();
    virtual void SetZoomSliderVisible(bool visible);
    // The panel of `camera` is shown (enabled camera).
    virtual bool IsPanelVisible(int camera) const;
    // The view of `camera`, null when there is none.
    virtual CammerWidget *CameraView(int camera) const;
    // The editor's tool requests: draw mode (0 none, 1 rectangle, 2 polygon or freehand, 4 circle), the
    // freehand trace instead of clicked vertices, and a copy at the next press.
    virtual int DrawMode() const;
    virtual void SetDrawMode(int mode);
    virtual bool Freehand() const;
    virtual void SetFreehand(bool freehand);
    virtual bool CopyRequest() const;
    virtual void SetCopyRequest(bool request);
    // Clicks position `position` in the image picker.
    virtual void SelectPickerDetect(int position);
    // Repaints the main window.
    virtual void Repaint();
    // The help viewer shown on its alarm page.
    virtual void ShowAlarmHelp();

    // Camera c's data (records, masks, templates, verdict, skip flags) and its detection engine; null
    // when there is no such camera view.
    virtual CammerData *Camera(int camera) const;
    virtual CammerAlgorithm *Engine(int camera) const;
    // The last verdict had an NG camera.
    virtual bool LastVerdictNg() const;
    // Picture state of (camera, position): 3 NG picture held, 4 skipped, 5 taken as template, 7 run again.
    virtual int PictureState(int camera, int position) const;
    virtual void SetPictureState(int camera, int position, int state);
    // The cycle's results cleared; the cameras run at position kind `kind` (0 product, 1 cavity); one
    // camera evaluated at a position; the verdict of the mould decided again.
    virtual void ResetRun();
    virtual void SetCameraMask(int kind, int mask);
    virtual void RunAlgorithm(int camera, int position);
    virtual void CheckNG(bool clearNg);
    // An output bit of the IO board wanted on or off, and the wanted word handed to the board.
    virtual void SetOutput(int index, bool on);
    virtual void PublishOutputs();
    // The password box for level 1: true when it was accepted and left an access level above 0.
    virtual bool AskPassword();

    // The NG review's re-check of the mould and its skip (MouldReCheck), the plant's own verbs; the
    // built-in host runs them over its own answers.
    virtual void ReCheckMould(bool liveSource);
    virtual bool SkipMould(const MouldReCheck::Ui &ui, const std::function<void()> &beforeAccepted,
                           bool liveSource);

private:
    int editPosition_ = 0;
    int selectedCamera_ = 0;
    int drawMode_ = 0;
    bool freehand_ = false;
    bool copyRequest_ = false;
    QStringList staged_;
};

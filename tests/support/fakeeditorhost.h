// A stand-in main window for the editor column and the image picker: keeps the editor state in plain
// members, records what the column asks of it and answers the re-check and the access check with set
// values; installed for its lifetime.
#pragma once

#include <QSet>
#include <QStringList>

#include "roieditor/editorhost.h"

class FakeEditorHost : public EditorHost
{
public:
    FakeEditorHost() { Install(this); }
    ~FakeEditorHost() override { Install(nullptr); }

    void EndDrawing() override
    {
        ++endDrawingCalls;
        drawMode = 0;
    }
    bool ReCheckCurrentPosition() override
    {
        ++reChecks;
        return ngViewAfterReCheck;
    }
    void InsertRecord(const QString &text) override { records << text; }
    void ReturnToNormalView() override { ++normalViewReturns; }
    void SetEditPosition(int position) override { editPosition = position; }
    int EditPosition() const override { return editPosition; }
    int CyclePosition() const override { return cyclePosition; }
    int SelectedCamera() const override { return selectedCamera; }
    void SetSelectedCamera(int camera) override { selectedCamera = camera; }
    void ChangeCamera() override { ++gridLayouts; }
    int ViewMode() const override { return viewMode; }
    int WindowHeight() const override { return 1017; }
    int CheckPermission() override
    {
        ++permissionChecks;
        return permission;
    }
    void AlarmOutputOff() override { ++alarmOffs; }
    void ZoomToMin() override { ++zoomResets; }
    void SetZoomSliderVisible(bool visible) override { zoomSliderVisible = visible; }
    bool IsPanelVisible(int camera) const override { return !hiddenPanels.contains(camera); }
    CammerWidget *CameraView(int camera) const override
    {
        return camera >= 0 && camera < 8 ? views[camera] : nullptr;
    }
    int DrawMode() const override { return drawMode; }
    void SetDrawMode(int mode) override { drawMode = mode; }
    bool Freehand() const override { return freehand; }
    void SetFreehand(bool on) override { freehand = on; }
    bool CopyRequest() const override { return copyRequest; }
    void SetCopyRequest(bool request) override { copyRequest = request; }
    void SelectPickerDetect(int position) override { pickerDetects << position; }
    void Repaint() override { ++repaints; }

    bool ngViewAfterReCheck = false;
    int endDrawingCalls = 0;
    int reChecks = 0;
    int normalViewReturns = 0;
    int editPosition = -1;
    int cyclePosition = 0;
    int selectedCamera = 0;
    int gridLayouts = 0;
    int viewMode = 3;
    int permission = 2;
    int permissionChecks = 0;
    int alarmOffs = 0;
    int zoomResets = 0;
    bool zoomSliderVisible = false;
    QSet<int> hiddenPanels;
    CammerWidget *views[8] = {};
    int drawMode = 0;
    bool freehand = false;
    bool copyRequest = false;
    QList<int> pickerDetects;
    int repaints = 0;
    QStringList records;
};

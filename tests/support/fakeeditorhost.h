// A stand-in plant and main window for the editor column and the image picker: the editor's host and its
// screens in one, with the editor's state (`editor`) of its own; records what the column asks of them and
// answers the access check and the password box with set values; installed, with its state, for its
// lifetime.
#pragma once

#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/system/globals.h"
#include "vision/record/cammerdata.h"

#include "plant/editorhost.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"

// Plays both roles with one object, so a value set through one interface is seen through the
// other. Setters write the members that the getters return, simple requests raise counters or fill
// lists, and the steps of a re-check (reset, run, verdict, output, publish) go into calls as
// texts, so a test can check their order. The destructor installs null and does not bring back an
// earlier host, so two of these must not overlap in one test.
class FakeEditorHost : public EditorHost, public EditorScreens
{
public:
    FakeEditorHost()
    {
        // Set before the state is installed, so whoever reads it through the installed pointer
        // finds -1 from the start.
        editor.editPosition = -1;
        EditorHost::Install(this);
        EditorScreens::Install(this);
        EditorState::Install(&editor);
    }
    ~FakeEditorHost() override
    {
        // This body runs before the members are destroyed, so the installed state pointer is
        // cleared while `editor` still exists.
        EditorHost::Install(nullptr);
        EditorScreens::Install(nullptr);
        EditorState::Install(nullptr);
    }

    void InsertRecord(const QString &text) override { records << text; }
    void AreasTaught() override { ++areasTaught; }
    void ReturnToNormalView() override
    {
        ++normalViewReturns;
        viewMode = 0;
    }
    // Only notes the mode. ViewMode() keeps answering viewMode, which changes through
    // ReturnToNormalView or by the test's own hand.
    void ShowViewMode(int mode) override { viewModesShown << mode; }
    void HideCharKeypad() override { ++keypadHides; }
    void HidePicker() override { ++pickerHides; }
    void SendParamToCameras() override { ++cameraParamSends; }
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
    // A panel counts as visible unless the test has put its camera into hiddenPanels.
    bool IsPanelVisible(int camera) const override { return !hiddenPanels.contains(camera); }
    CammerWidget *CameraView(int camera) const override
    {
        // The bound 8 is the size of views; a camera outside it gets null, as does one whose view
        // was not set.
        return camera >= 0 && camera < 8 ? views[camera] : nullptr;
    }
    void SelectPickerDetect(int position) override { pickerDetects << position; }
    void Repaint() override { ++repaints; }
    void ShowAlarmHelp() override { ++alarmHelps; }

    CammerData *Camera(int camera) const override
    {
        // While the test has added no cameras, every index answers null.
        return camera >= 0 && camera < cameras.size() ? cameras[camera] : nullptr;
    }
    CammerAlgorithm *Engine(int camera) const override
    {
        return camera >= 0 && camera < engines.size() ? engines[camera] : nullptr;
    }
    bool LastVerdictNg() const override { return lastVerdictNg; }
    // The indexes are used as they come, so camera must lie below MaxCameras and position below
    // MaxPositions, neither negative.
    int PictureState(int camera, int position) const override { return pictureState[camera][position]; }
    void SetPictureState(int camera, int position, int state) override { pictureState[camera][position] = state; }
    void ResetRun() override { calls << QStringLiteral("reset"); }
    void SetCameraMask(int kind, int mask) override { cameraMask[kind] = mask; }
    void RunAlgorithm(int camera, int position) override
    {
        // Noted before the hook, so whatever onRun causes to be recorded follows its run. The hook
        // can set a camera's overallOk here, which is what CheckNG reads later.
        calls << QStringLiteral("run %1 %2").arg(camera).arg(position);
        if (onRun)
            onRun(camera, position);
    }
    // The mould is NG when a camera in the cycle's masks is NG (the stand-in of the window's verdict).
    void CheckNG(bool clearNg) override
    {
        // clearNg is only recorded; the verdict is worked out afresh whatever its value.
        calls << QStringLiteral("verdict %1").arg(clearNg ? 1 : 0);
        lastVerdictNg = false;
        for (int c = 0; c < cameras.size(); ++c) {
            // Masks 1 and 4 combine to 5, so cameras 0 and 2 decide and an NG camera 1 changes
            // nothing. Mask bits beyond the list of cameras are ignored.
            if (((cameraMask[0] | cameraMask[1]) & (1 << c)) && !cameras[c]->overallOk)
                lastVerdictNg = true;
        }
    }
    void SetOutput(int index, bool on) override
    {
        calls << QStringLiteral("output %1 %2").arg(index).arg(on ? 1 : 0);
        // One bit per output: switching index 3 on adds 8, and switching it off clears that bit
        // alone. `published` keeps the old pattern until PublishOutputs copies it.
        if (on)
            outputs |= 1 << index;
        else
            outputs &= ~(1 << index);
    }
    void PublishOutputs() override
    {
        calls << QStringLiteral("publish");
        published = outputs;
    }
    bool AskPassword() override
    {
        ++passwordPrompts;
        return passwordAccepted;
    }

    int normalViewReturns = 0;
    QList<int> viewModesShown;
    int keypadHides = 0;
    int pickerHides = 0;
    int cameraParamSends = 0;
    int cyclePosition = 0;
    int selectedCamera = 0;
    int gridLayouts = 0;
    int viewMode = 3;
    int permission = 2;
    int permissionChecks = 0;
    int alarmOffs = 0;
    int areasTaught = 0;
    int zoomResets = 0;
    bool zoomSliderVisible = false;
    QSet<int> hiddenPanels;
    CammerWidget *views[8] = {};
    QList<int> pickerDetects;
    int repaints = 0;
    int alarmHelps = 0;
    // Plain pointers that are not deleted here, so the test must keep the cameras and engines
    // alive while they are listed.
    QVector<CammerData *> cameras;
    QVector<CammerAlgorithm *> engines;
    std::function<void(int camera, int position)> onRun;
    bool lastVerdictNg = false;
    int pictureState[MaxCameras][MaxPositions] = {};
    int cameraMask[2] = {};
    int outputs = 0;
    // Stays -1 until the first publish, which tells "never published" from a publish with all
    // outputs off, 0.
    int published = -1;
    bool passwordAccepted = true;
    int passwordPrompts = 0;
    QStringList calls;
    QStringList records;
    EditorState editor;
};

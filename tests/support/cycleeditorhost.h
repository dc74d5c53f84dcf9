// The editor's host over the cycle fixture, so the test host's re-check of the NG view runs the
// editor's own re-check rule: the cycle position, view mode, verdict, picture states and camera masks
// of the cycle state, the scripted cameras' data, the cycle's evaluation and verdict, the IO port; and
// the editor's screens with the camera shown (the built-in screens' answers for the rest).
#pragma once

#include <QList>

#include "plant/editorhost.h"
#include "roieditor/editorscreens.h"

class ControlPort;
class MachineCycle;
class ScriptedCamera;
struct CycleState;

class CycleEditorHost : public EditorHost, public EditorScreens
{
public:
    CycleEditorHost(CycleState &state, MachineCycle &cycle, ControlPort *port, const QList<ScriptedCamera *> &cameras);

    int CyclePosition() const override;
    // `selectedCamera`: all cameras are shown unless a test picks one.
    int SelectedCamera() const override;
    int ViewMode() const override;
    CammerData *Camera(int camera) const override;
    bool LastVerdictNg() const override;
    int PictureState(int camera, int position) const override;
    void SetPictureState(int camera, int position, int state) override;
    void ResetRun() override;
    void SetCameraMask(int kind, int mask) override;
    void RunAlgorithm(int camera, int position) override;
    void CheckNG(bool clearNg) override;
    void SetOutput(int index, bool on) override;
    void PublishOutputs() override;

    int selectedCamera;

private:
    CycleState &state_;
    MachineCycle &cycle_;
    ControlPort *port_;
    const QList<ScriptedCamera *> &cameras_;
};

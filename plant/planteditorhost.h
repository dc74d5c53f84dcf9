// The running plant as the host of the ROI editor column and the image picker: the cycle's state, the
// plant's stations, the cycle's evaluation and verdict, the IO port and the operator log answer from the
// plant; what only the main window can answer it asks of EditorScreens.
#pragma once

#include "plant/editorhost.h"

class EditorScreens;
class Plant;

class PlantEditorHost : public EditorHost
{
public:
    PlantEditorHost(Plant &plant, EditorScreens &screens) : plant_(plant), screens_(screens) {}

    // From the running plant.
    void InsertRecord(const QString &text) override;
    bool StageRecords(QSqlQuery query, const QStringList &lines) override;
    void WriteStagedRecords() override;
    void AreasTaught() override;
    void ReturnToNormalView() override;
    void SendParamToCameras() override;
    int CyclePosition() const override;
    int ViewMode() const override;
    void AlarmOutputOff() override;
    CammerData *Camera(int camera) const override;
    CammerAlgorithm *Engine(int camera) const override;
    bool LastVerdictNg() const override;
    int PictureState(int camera, int position) const override;
    void SetPictureState(int camera, int position, int state) override;
    void ResetRun() override;
    void SetCameraMask(int kind, int mask) override;
    void RunAlgorithm(int camera, int position) override;
    void CheckNG(bool clearNg) override;
    void SetOutput(int index, bool on) override;
    void PublishOutputs() override;
    void ReCheckMould(bool liveSource) override;
    bool SkipMould(const MouldReCheck::Ui &ui, const std::function<void()> &beforeAccepted,
                   bool liveSource) override;

    // From the screens.
    void EndDrawing() override;
    void ShowViewMode() override;
    void HideCharKeypad() override;
    void HidePicker() override;
    void SetEditPosition(int position) override;
    int EditPosition() const override;
    int SelectedCamera() const override;
    void SetSelectedCamera(int camera) override;
    void ChangeCamera() override;
    int WindowHeight() const override;
    int CheckPermission() override;
    void ZoomToMin() override;
    void SetZoomSliderVisible(bool visible) override;
    bool IsPanelVisible(int camera) const override;
    CammerWidget *CameraView(int camera) const override;
    int DrawMode() const override;
    void SetDrawMode(int mode) override;
    bool Freehand() const override;
    void SetFreehand(bool freehand) override;
    bool CopyRequest() const override;
    void SetCopyRequest(bool request) override;
    void SelectPickerDetect(int position) override;
    void Repaint() override;
    void ShowAlarmHelp() override;
    bool AskPassword() override;

private:
    Plant &plant_;
    EditorScreens &screens_;
};

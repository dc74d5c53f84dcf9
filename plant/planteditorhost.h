// The running plant as the host of the ROI editor column and the image picker: the cycle's state, the
// plant's stations, the cycle's evaluation and verdict, the IO port and the operator log; every answer
// comes from the plant (what only a screen knows the editor asks of its own screens).
#pragma once

#include "plant/editorhost.h"

class Plant;

class PlantEditorHost : public EditorHost
{
public:
    explicit PlantEditorHost(Plant &plant) : plant_(plant) {}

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
    void ReCheckMould(MouldReCheck::Screens &screens, bool liveSource) override;
    bool SkipMould(MouldReCheck::Screens &screens, const MouldReCheck::Ui &ui,
                   const std::function<void()> &beforeAccepted, bool liveSource) override;

private:
    Plant &plant_;
};

// The running plant as each of its stations, their engines and the views showing them see it: the cycle's
// position, safety-door run, picture states, detection and display states, delay countdown and counters,
// the operator log, the temperatures measured, the IO board and the verdict shown, and whether the editor
// shows the live frames (as the cycle asks the editor's screens). The plant owns one and gives it to each
// station it builds, so a station reaches the plant with no window in between.
#pragma once

#include "vision/stationcontext.h"

class CycleEditorScreens;
class Plant;

class PlantStationContext : public StationContext
{
public:
    PlantStationContext(Plant &plant, CycleEditorScreens &editor);

    int CurrentPosition() const override;
    void InsertRecord(const QString &text) override;
    void AppendTemperature(int camera, int value) override;
    bool SafetyDoorRun() const override;
    int PictureState(int camera, int position) const override;
    void SetPictureState(int camera, int position, int state) override;
    bool LiveFrameShown() const override;
    int DetectionState() const override;
    int DisplayState() const override;
    double DelayCountdown() const override;
    quint32 CameraNgCount(int camera) const override;
    quint32 CameraTotalCount(int camera) const override;
    // No port opened yet: nothing to tell.
    bool IoBoardConnected() const override;
    bool VerdictShown() const override;

private:
    Plant &plant_;
    CycleEditorScreens &editor_;
};

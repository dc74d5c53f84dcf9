// The plant under its stations.
#include "plant/plantstationcontext.h"

#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "plant/cycle/cycleeditorscreens.h"
#include "plant/plant.h"

// Answers the stations from the plant's state and passes their records, temperatures and picture
// states on to the plant; only LiveFrameShown asks the editor's screens instead. It holds just two
// references, so an answer is the value at the moment of the call, and both the plant and the
// editor must outlive it. Reads indexed by camera or position give 0 outside the range.
PlantStationContext::PlantStationContext(Plant &plant, CycleEditorScreens &editor) : plant_(plant), editor_(editor)
{
}

int PlantStationContext::CurrentPosition() const
{
    return plant_.State().currentPosition;
}

void PlantStationContext::InsertRecord(const QString &text)
{
    plant_.InsertRecord(text);
}

void PlantStationContext::AppendTemperature(int camera, int value)
{
    plant_.AppendTemperature(camera, value);
}

bool PlantStationContext::SafetyDoorRun() const
{
    return plant_.State().safetyDoorRun;
}

int PlantStationContext::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return plant_.State().pictureState[camera][position];
}

void PlantStationContext::SetPictureState(int camera, int position, int state)
{
    plant_.SetPictureState(camera, position, state);
}

bool PlantStationContext::LiveFrameShown() const
{
    return editor_.ImageSourceLiveOrUnset();
}

int PlantStationContext::DetectionState() const
{
    return plant_.State().detectionState;
}

int PlantStationContext::DisplayState() const
{
    return plant_.State().displayState;
}

double PlantStationContext::DelayCountdown() const
{
    // The lowest-numbered running delay wins: with delays 1 and 3 active the answer is
    // remainingDelay[1]. Timers are found as Delay0 + k, so the delay timers must stay consecutive
    // in CycleTimer.
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k) {
        if (plant_.TimerActive(CycleTimer::Delay0 + k))
            return plant_.State().remainingDelay[k];
    }
    return 0.0;
}

quint32 PlantStationContext::CameraNgCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? plant_.State().counters.cameraNg[camera] : 0;
}

quint32 PlantStationContext::CameraTotalCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? plant_.State().counters.cameraTotal[camera] : 0;
}

bool PlantStationContext::IoBoardConnected() const
{
    // A missing port counts as connected, so false means that an existing port reports no board.
    return !plant_.controlPort || plant_.controlPort->BoardConnected();
}

bool PlantStationContext::VerdictShown() const
{
    return plant_.VerdictShown();
}

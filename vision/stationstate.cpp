// Plain plant state for the stations.
#include "vision/stationstate.h"

#include <QDebug>

void StationState::InsertRecord(const QString &text)
{
    if (operatorLog)
        operatorLog(text);
    else
        qInfo().noquote() << "operator log:" << text;
}

int StationState::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return pictureStates[camera][position];
}

void StationState::SetPictureState(int camera, int position, int state)
{
    if (camera >= 0 && camera < MaxCameras && position >= 0 && position < MaxPositions)
        pictureStates[camera][position] = state;
}

quint32 StationState::CameraNgCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? ngCounts[camera] : 0;
}

quint32 StationState::CameraTotalCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? totalCounts[camera] : 0;
}

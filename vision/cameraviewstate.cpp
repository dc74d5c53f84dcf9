// Plain main-window state for the camera views.
#include "vision/cameraviewstate.h"

#include <QDebug>

void CameraViewState::SetPanAnchor(int x, int y)
{
    panAnchorX = x;
    panAnchorY = y;
}

void CameraViewState::PanImage(int x, int y)
{
    if (!(zoomFactor > 1.0))
        return;
    const int dx = x - panAnchorX;
    const int dy = y - panAnchorY;
    panAnchorX = x;
    panAnchorY = y;
    zoomOffsetX += dx;
    zoomOffsetY += dy;
    if (panned)
        panned();
}

void CameraViewState::SetCursorReadout(int imageX, int imageY, int value)
{
    cursorX = imageX;
    cursorY = imageY;
    cursorValue = value;
}

void CameraViewState::InsertRecord(const QString &text)
{
    if (operatorLog)
        operatorLog(text);
    else
        qInfo().noquote() << "operator log:" << text;
}

int CameraViewState::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return pictureStates[camera][position];
}

void CameraViewState::SetPictureState(int camera, int position, int state)
{
    if (camera >= 0 && camera < MaxCameras && position >= 0 && position < MaxPositions)
        pictureStates[camera][position] = state;
}

quint32 CameraViewState::CameraNgCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? ngCounts[camera] : 0;
}

quint32 CameraViewState::CameraTotalCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? totalCounts[camera] : 0;
}

void CameraViewState::ToggleImagePicker(int y)
{
    ++pickerToggles;
    pickerY = y;
}

// The NG and OK pictures waiting for the image saver, shared by the cycle, the camera views and the saver
// thread; every access holds FailImageMutex, and only for a copy or a single update.
#pragma once

#include <QImage>
#include <QVector>

#include "core/system/globals.h"

// One waiting picture: its own size travels with its pixels, so a reader never copies more than the
// buffer holds even when a camera's frame size changes. The pixels are made by the first picture stored:
// a position the cycle never evaluates holds no frame-sized buffer.
struct PendingPicture
{
    int width = 0;
    int height = 0;
    QVector<quint32> pixels;  // width * height pixels 0x00RRGGBB, row by row; empty until a picture is stored
};

constexpr int PendingKindNg = 0;
constexpr int PendingKindOk = 1;

// [camera][position][kind]; kind 0 NG, 1 OK. The pending flags are StatusFlags entries
// StatusFlag::PendingNg / StatusFlag::PendingOk of the same camera and position.
extern PendingPicture PendingPictures[MaxCameras][MaxPositions][2];
// [camera][position]: 1-based number of the first NG ROI of the pending NG picture, 0 when none.
extern int FirstNgRoi[MaxCameras][MaxPositions];

// Each of these takes FailImageMutex itself; camera, position and kind out of range do nothing.

// Gives every position of `camera` an NG and an OK picture of width x height black pixels and clears
// their pending flags and the first-NG ROI number. The black pixels take no memory until a picture is
// stored; a picture read before that is black at this size.
void AllocatePendingPictures(int camera, int width, int height);

// Copies `picture` (converted to 32-bit RGB when needed) into the buffer; the buffer takes its size.
void StorePendingPicture(int camera, int position, int kind, const QImage &picture);

// A copy of the buffer as a 32-bit RGB image; a null image when nothing was allocated.
QImage CopyPendingPicture(int camera, int position, int kind);

// Records the first NG ROI of the picture being composed: sets it only while it is 0.
void NoteFirstNgRoi(int camera, int position, int roiNumber);

// Raises the pending flag of that picture for the saver.
void RaisePendingPicture(int camera, int position, int kind);

// Whether the pending flag of that picture is raised.
bool IsPicturePending(int camera, int position, int kind);

// The StatusFlags entry of the pending flag of (camera, position, kind).
inline int PendingFlagIndex(int camera, int position, int kind)
{
    return kind == PendingKindNg ? StatusFlag::PendingNg(camera, position) : StatusFlag::PendingOk(camera, position);
}

// Copies pixels into a W x H 32-bit RGB image (black while none were stored); the caller holds
// FailImageMutex.
QImage PendingPictureToImageLocked(const PendingPicture &picture);

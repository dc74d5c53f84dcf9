// Everything per camera that the cycle, the engine, the editor and the camera view share: frame buffers,
// templates and ignore masks per position, the live and working records with their ROI masks, and the
// results of the last evaluation. The camera view owns one; the engine and the models work on it
// without a widget.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QRect>
#include <QString>
#include <opencv2/core.hpp>

#include "core/system/globals.h"
#include "vision/record/cammersingleton.h"

class ROIInterface;

constexpr int MaxDefectBoxes = 99;
constexpr int RecentFramesKept = 3;
constexpr int SerialTextBytes = 64;

// Boxes of the defects found in one ROI: left, top, and right and bottom one past the box.
struct DefectBoxes
{
    int count = 0;
    int32_t box[MaxDefectBoxes][4] = {};
};

class CammerData
{
public:
    // Allocates every buffer once: frames of `fourBytePixels` ? 4 : 1 bytes per pixel, `positions`
    // positions (DetectCount) with `templatesPerPosition` templates each. Buffers start zeroed.
    CammerData(int cameraIndex, int width, int height, bool fourBytePixels, int positions,
               int templatesPerPosition);
    CammerData(const CammerData &) = delete;
    CammerData &operator=(const CammerData &) = delete;

    // A frame-sized image: CV_8UC4 with 4-byte pixels, else CV_8UC1; zeroed.
    cv::Mat NewFrame() const;
    // The shape of ROI i of position d in a record, or null.
    static ROIInterface *Shape(const CammerSingleton &record, int position, int roi);

    // Camera and identity.
    const int cameraIndex;
    QString interfaceId;
    char serialText[SerialTextBytes] = {};
    const bool fourBytePixels;
    bool thermal = false;
    bool simulated = false;

    // Geometry: W, H, P = W * H and the frame size B in bytes.
    const int imageWidth;
    const int imageHeight;
    const int pixelCount;
    const int frameBytes;
    const int positions;     // positions that have templates, ignore masks and recent frames
    const int templateCount; // templates per position

    // Frame buffers, allocated once; copy into them (copyTo, memcpy), never assign another image.
    cv::Mat rawFrame;
    cv::Mat alignedFrame;
    cv::Mat positionedFrame;
    cv::Mat greyFrame;       // only with 4-byte pixels
    cv::Mat shownFrame;
    cv::Mat displayBuffer;   // 32-bit pixels 0x00RRGGBB for painting
    cv::Mat defectOverlay;   // 8-bit, non-zero = marked
    std::vector<std::array<cv::Mat, RecentFramesKept>> recentFrames;
    int recentFrameCount[MaxPositions] = {};
    int recentFrameIndex = 0;

    // Templates and masks.
    std::vector<std::vector<cv::Mat>> templates;   // [position][k], frame-sized
    std::vector<std::vector<int>> templateEnabled; // [position][k], 1 when the template holds an image
    int templateTotal[MaxPositions] = {};
    int shownTemplate = 0;
    std::vector<cv::Mat> ignoreMask;                // [position], 8-bit, non-zero = ignored
    std::vector<cv::Mat> editIgnoreMask;            // the editor's copy; live only when it saves
    RoiMaskTable liveRoiMasks;
    RoiMaskTable editRoiMasks;
    CammerSingleton liveRecord;
    CammerSingleton workRecord;

    // Results of the last evaluation.
    bool overallOk = true;
    bool ordinaryOk = true;
    bool temperatureOk = true;
    // The last verdict was NG for want of a picture: no frame newer than the position's trigger came.
    bool noNewPicture = false;
    bool roiOk[RoiSlots];
    int32_t roiValue[RoiSlots] = {};
    std::vector<DefectBoxes> defectBoxes;           // [slot]
    bool trainingPending[MaxPositions] = {};
    // 1: this camera is left out of the verdict at the position for the current mould (set by the editor,
    // cleared when the next cycle input arrives in the NG review).
    unsigned char skipFlags[MaxPositions] = {};
    // The operator passed the mould over for this camera without a check: its views say so, with no
    // value, until the camera's next check.
    bool mouldSkipped = false;
    bool alarmShown[MaxPositions] = {};
    int blinkState = 0;
    bool previewShown = false;
};

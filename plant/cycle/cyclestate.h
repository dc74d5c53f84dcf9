// The state of the machine cycle (inputs, delays, positions, verdicts, pictures, counters), kept in one
// plain record so the cycle's rules run on it without the main window and a test can read every field.
#pragma once

#include <QVector>

#include "plant/cycle/productioncounters.h"
#include "core/system/globals.h"

struct CycleState
{
    // Detection states.
    static constexpr int DetectRunning = 1;
    static constexpr int DetectTraining = 2;
    static constexpr int DetectStopped = 3;
    // View modes.
    static constexpr int ViewNormal = 0;
    static constexpr int ViewResult = 1;
    static constexpr int ViewNg = 2;
    static constexpr int ViewEdit = 3;
    // Display states read by the camera panels.
    static constexpr int DisplayCounting = 1;
    static constexpr int DisplayResult = 2;
    static constexpr int DisplayIdle = 3;
    // Picture states of (camera, position).
    static constexpr int PictureNone = 0;
    static constexpr int PictureEvaluated = 1;     // evaluated this cycle, picture not yet decided
    static constexpr int PictureOk = 2;            // OK picture composed, to be handed over
    static constexpr int PictureNgHeld = 3;        // NG picture composed, waiting for the alarm clear
    static constexpr int PictureClearedSkip = 4;   // cleared in the editor: mould not detected
    static constexpr int PictureClearedAdd = 5;    // cleared by adding the picture as a template
    static constexpr int PictureClearedCavity = 6; // cleared by re-detecting with a switch to the cavity
    static constexpr int PictureClearedRecheck = 7;// cleared by re-detecting
    static constexpr int PictureStampedOk = 8;     // re-detect stamp written, OK picture to follow
    static constexpr int PictureNg = 9;            // NG picture to be handed over
    static constexpr int PictureNgAndOk = 10;      // NG and OK pictures to be handed over
    // Outputs of the control port that hold the machine and show the alarm.
    static constexpr int OutputClose = 0;    // on: mould close blocked
    static constexpr int OutputEjector = 1;  // on: ejector blocked (pulse mode: the OK pulse)
    static constexpr int OutputAlarm = 2;
    static constexpr int OutputSpare4 = 4;
    // Output choices of an ROI (N1, N2, N4..N10).
    static constexpr int OutputChoices = 9;
    static constexpr int TriggerInputs = 8;

    // ---- Inputs and delays ----
    bool inputLatch[TriggerInputs] = {};   // input fired and held through its debounce
    float remainingDelay[MaxPositions] = {};  // seconds, per delay index
    int softwareTrigger = -1;   // input event raised by the program, -1 none
    int forcedPosition = -1;    // delay index matching the next input event, -1 none
    int queuedPosition = 2;     // position asked for by the manual trigger; DetectCount = none
    int pendingCameraMask[2] = {};  // cameras still to evaluate at even (product) and odd (cavity) positions
    int accumulatedDelay = 0;   // tenths of a second
    int side = 1;               // IO modes 1 and 2: 1 positions 0 and 1, 0 positions 2 and 3
    int currentPosition = 0;
    int shownPosition = 0;      // current position when the last result was shown
    int detectionState = DetectRunning;
    int viewMode = ViewNormal;
    int displayState = DisplayIdle;
    int reDetectsLeft[2] = {};  // at the product (0) and cavity (1) positions of this cycle
    bool reDetectPending = false;
    qint64 cycleStartTime = 0;  // tenths of a second since the epoch
    qint64 lastCycleTime = 0;   // tenths of a second
    int runCounter = 0;
    bool countWritePending = false;  // "count.txt" holds older counts than these: a write failed
    int frameCounters[MaxCameras] = {};
    // Fresh pictures: frameCounters when the trigger of each position was taken; a position's checks take
    // only a frame counted after it. The manual capture's count is taken at the press.
    int triggerFrames[MaxPositions][MaxCameras] = {};
    int manualFrames[MaxCameras] = {};
    // The cameras' refused-frame counts at the same moments: a refusal is a check's cause of a missing
    // picture only when it came after the trigger.
    quint32 triggerRefused[MaxPositions][MaxCameras] = {};
    quint32 manualRefused[MaxCameras] = {};
    // Per delay index: when its run-down began waiting for a fresh picture (-1 none), and whether the
    // evaluation waiting is the manual capture's or the safety door's.
    qint64 freshWaitSince[MaxPositions] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool freshWaitManual[MaxPositions] = {};
    bool freshWaitSafetyDoor[MaxPositions] = {};
    int externalTriggerMask = 0;
    bool cameraLossBoxFlag = true;     // clear while the shared box tells a camera loss
    bool inputTimeoutBoxFlag = false;  // set while the shared box tells the input time-out
    bool doNotCount = false;           // the evaluation came from the manual trigger
    bool safetyDoorRun = false;        // set only while the safety door's evaluation runs

    // ---- Verdicts ----
    bool outputNg[OutputChoices] = {};        // per ROI output choice, for the product NG pulse
    bool cameraNgInCycle[MaxCameras] = {};
    bool mouldCounted = false;                // this cycle's mould is in the counters
    bool mouldCountedNg = false;              // ... and counted as an NG mould
    bool lastVerdictNg = false;
    int pictureState[MaxCameras][MaxPositions] = {};
    bool retrainAll = false;
    int retrainPosition = -1;                 // position whose models the result timer rebuilds
    bool trainingEndQueued = false;           // the access question after re-sampling is on its way
    bool editorHold = false;                  // the editor holds the cycle: the verdict returns at once
    // What each camera measured at its latest evaluation, in the order measured: replaced when the camera
    // is evaluated again, kept while it is not (a camera skipped for the mould keeps the stop's values).
    QVector<int> cameraTemperatures[MaxCameras];
    ProductionCounters counters;

    // ---- Start-up copies of the record ----
    bool statisticsOn = false;  // slot 172
    int ngPicturesKept = 0;     // slot 136
    int okPicturesKept = 0;     // slot 137
    bool saveAllFrames = false; // keep every evaluated frame as a test image

    void AppendTemperature(int camera, int value)
    {
        if (camera >= 0 && camera < MaxCameras)
            cameraTemperatures[camera].append(value);
    }
    // The temperatures the supervisor reads: every camera's latest ones, in camera order.
    QVector<int> MeasuredTemperatures() const
    {
        QVector<int> all;
        for (const QVector<int> &values : cameraTemperatures)
            all += values;
        return all;
    }
};

// What a camera's station, its engine and the views showing it read of the running plant and hand to it:
// the position being evaluated, the operator log, the temperatures measured, the safety-door run, the
// picture states, whether the frame just grabbed is what the views show, and what the camera titles show
// (detection and display state, the delay countdown, the counters, the IO board, the verdict). The plant
// gives each station it builds its own; a station built without one (a view on its own, as in tests)
// takes a plant at rest.
#pragma once

#include <QString>

class StationContext
{
public:
    virtual ~StationContext() = default;

    // The position the cycle evaluates and shows.
    virtual int CurrentPosition() const = 0;
    // One line of the operator log.
    virtual void InsertRecord(const QString &text) = 0;
    // A temperature camera `camera` measured in the current evaluation, in the order measured.
    virtual void AppendTemperature(int camera, int value) = 0;
    // Set while the cycle evaluates a detection that the safety door triggered; the NG picture says so.
    virtual bool SafetyDoorRun() const = 0;
    // The picture state of (camera, position): how far its NG and OK pictures have got, and how an
    // alarm was cleared; the stamp on the NG picture moves it on.
    virtual int PictureState(int camera, int position) const = 0;
    virtual void SetPictureState(int camera, int position, int state) = 0;
    // The views show the live frames (the editor shows no template, stored or NG picture): each frame
    // grabbed becomes the frame shown.
    virtual bool LiveFrameShown() const = 0;

    // What the camera titles show: the detection and display states (CycleState's values), the
    // remaining delay in seconds of the first position whose delay runs (0 when none) and the camera's
    // production counters.
    virtual int DetectionState() const = 0;
    virtual int DisplayState() const = 0;
    virtual double DelayCountdown() const = 0;
    virtual quint32 CameraNgCount(int camera) const = 0;
    virtual quint32 CameraTotalCount(int camera) const = 0;
    // Whether the IO board's port is open: every camera title says so while it is not.
    virtual bool IoBoardConnected() const = 0;
    // Whether the titles show the cameras' last verdict: not while the IO board is away and nothing was
    // judged since it went (a manual capture judges without it).
    virtual bool VerdictShown() const = 0;

    // The plant at rest that a station built without a plant's context takes: the one set last, else
    // a default with detection running, the live frames shown and operator lines to the program log.
    static StationContext *AtRest();
    // Null restores the default. The caller keeps ownership.
    static void SetAtRest(StationContext *context);
};

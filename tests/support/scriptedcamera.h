// A camera for cycle tests: a small frame store and record, verdicts taken from a script per position,
// and a record of what the cycle asked of it (evaluations, templates, pictures, blinks, rebuilds).
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cyclestate.h"
#include "vision/record/cammerdata.h"

class ScriptedCamera : public CycleCamera
{
public:
    struct Verdict
    {
        bool ordinaryOk = true;
        bool temperatureOk = true;
        QList<int> failingRois;   // ROI indices whose roiOk is cleared
        QList<int> temperatures;  // measured, in order
        int overall = -1;         // -1: both kinds OK; else the overall verdict as given
        bool ok() const { return overall < 0 ? ordinaryOk && temperatureOk : overall != 0; }
    };
    static Verdict Ok() { return Verdict(); }
    static Verdict Ng(QList<int> failingRois = {0})
    {
        Verdict v;
        v.ordinaryOk = false;
        v.failingRois = failingRois;
        return v;
    }

    // `state` receives the temperatures and the picture-state moves of the NG stamp.
    ScriptedCamera(int cameraIndex, CycleState *state);

    // The verdict of every evaluation of `position` from now on.
    void SetVerdict(int position, const Verdict &verdict) { standing_[position] = verdict; }
    // Verdicts used once each, in order, before the standing one.
    void Queue(int position, const QList<Verdict> &verdicts) { queued_[position] += verdicts; }
    // Adds `count` ROIs of function code `code` with parameters B and C to the live record.
    void AddRois(int position, int count, int code = 0, int b = 0, int c = 0);

    CammerData &Data() override { return data_; }
    bool GrabFrame() override
    {
        if (waitingFrames > 0) {
            --waitingFrames;
            return true;
        }
        if (!newFrame && refusing)
            ++refusedFrames;
        return newFrame;
    }
    bool Alive() const override { return alive; }
    void WhiteBalanceOnce() override { ++whiteBalances; }
    void Evaluate(int position) override;
    void RebuildModels(int position) override { rebuilds.append(position); }
    void SaveReTrainImage(int position) override { retrainImages.append(position); }
    void SaveFailImage(int position, bool ok) override;
    void UpdateFailImage(int position, bool ok) override;
    void StartAlarmBlink() override { ++alarmBlinks; }
    void Repaint() override { ++repaints; }
    void RepaintCountdown() override { ++countdownRepaints; }
    bool Simulated() const override { return simulated; }
    void LoadSimulatedFrame() override { ++simulatedFrames; }
    QString SerialText() const override { return serial; }
    int FrameRate() const override { return frameRate; }
    quint32 RefusedFrames() const override { return refusedFrames; }
    QString RefusedFramesNote() const override { return refusedNote; }
    void HandNoNewPicture(int position, const QString &reason) override
    {
        noNewPictures.append(QStringLiteral("%1 %2").arg(position).arg(reason));
    }

    bool alive = true;
    bool newFrame = true;
    bool simulated = false;
    // Streaming: GrabFrame reports a new frame while `newFrame` is set (every step unless the test clears it).
    QString serial = QStringLiteral("SCRIPTED");
    int frameRate = 25;
    int waitingFrames = 0;        // frames that came already: the next grabs take them one each
    QString refusedNote;          // what the camera's library said of the latest frame it refused
    bool refusing = false;        // a look without a new frame finds one more refused frame
    quint32 refusedFrames = 0;    // frames the camera's library refused so far
    QStringList noNewPictures;    // "position reason" of each NG judged without a picture
    QList<int> evaluations;       // positions, in order
    QList<bool> safetyDoorRuns;   // the safety-door run flag at each evaluation
    QList<int> retrainImages;     // positions
    QList<int> rebuilds;          // positions
    QStringList pictures;         // "save NG 1", "update OK 0", ...
    int alarmBlinks = 0;
    int repaints = 0;
    int countdownRepaints = 0;
    int whiteBalances = 0;
    int simulatedFrames = 0;

private:
    CammerData data_;
    CycleState *state_;
    QMap<int, Verdict> standing_;
    QMap<int, QList<Verdict>> queued_;
};

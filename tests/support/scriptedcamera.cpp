// Scripted camera for the cycle tests.
#include "scriptedcamera.h"

#include "vision/view/ngpicture.h"

namespace {
constexpr int FrameSide = 8;
}

ScriptedCamera::ScriptedCamera(int cameraIndex, CycleState *state)
    : data_(cameraIndex, FrameSide, FrameSide, false, MaxPositions, 1), state_(state)
{
}

void ScriptedCamera::AddRois(int position, int count, int code, int b, int c)
{
    CammerSingleton &r = data_.liveRecord;
    for (int n = 0; n < count; ++n) {
        const int i = r.roiCount[position]++;
        const int slot = RoiSlot(position, i);
        r.funcCode[slot] = code;
        r.sensitivity[slot] = b;
        r.area[slot] = c;
    }
}

void ScriptedCamera::Evaluate(int position)
{
    evaluations.append(position);
    safetyDoorRuns.append(state_->safetyDoorRun);
    Verdict v = standing_.value(position);
    QList<Verdict> &queue = queued_[position];
    if (!queue.isEmpty())
        v = queue.takeFirst();
    data_.ordinaryOk = v.ordinaryOk;
    data_.temperatureOk = v.temperatureOk;
    data_.overallOk = v.ok();
    for (int i = 0; i < MaxRois; ++i)
        data_.roiOk[RoiSlot(position, i)] = true;
    for (int i : v.failingRois)
        data_.roiOk[RoiSlot(position, i)] = false;
    for (int t : v.temperatures)
        state_->AppendTemperature(data_.cameraIndex, t);
}

void ScriptedCamera::SaveFailImage(int position, bool ok)
{
    pictures.append(QStringLiteral("save %1 %2").arg(ok ? "OK" : "NG").arg(position));
}

void ScriptedCamera::UpdateFailImage(int position, bool ok)
{
    pictures.append(QStringLiteral("update %1 %2").arg(ok ? "OK" : "NG").arg(position));
    // The stamp moves the picture state by the camera view's own rule.
    int &st = state_->pictureState[data_.cameraIndex][position];
    st = NgPicture::StampedState(st);
}

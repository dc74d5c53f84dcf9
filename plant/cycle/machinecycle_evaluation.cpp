// The evaluation of a position: preparing each camera, re-sampling templates, the NG outputs and re-checks.
#include "plant/cycle/machinecycle.h"

#include <QImage>
#include <QVector>
#include <QtDebug>

#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/cycleeditorscreens.h"
#include "plant/cycle/cyclehost.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "vision/record/cammerdata.h"

void MachineCycle::RunAlgorithm(int camera, int position)
{
    if (camera < 0 || camera >= CameraCount || position < 0 || position >= MaxPositions)
        return;
    RunAlgorithms({camera}, position);
}

void MachineCycle::RunAlgorithms(const QList<int> &cameras, int position)
{
    if (position < 0 || position >= MaxPositions)
        return;
    QList<int> detect;
    QList<int> judged;  // in camera order: evaluated, or NG for want of a picture
    for (int c : cameras) {
        // A check, whatever it finds, ends what a skip of the last mould showed.
        host_.Camera(c)->Data().mouldSkipped = false;
        if (!PrepareCamera(c, position))
            continue;
        judged.append(c);
        if (Streams(c) && !Fresh(c, position)) {
            JudgeNoNewPicture(c, position);
            continue;
        }
        host_.Camera(c)->Data().noNewPicture = false;
        detect.append(c);
    }
    for (int c : judged)
        s.cameraTemperatures[c].clear();  // one judged without a picture measured nothing
    if (!detect.isEmpty())
        host_.EvaluateCameras(detect, position);
    for (int c : judged)
        AfterDetection(c, position);
}

void MachineCycle::GrabCamera(int c)
{
    if (!host_.Camera(c)->GrabFrame())
        return;
    ++s.frameCounters[c];
    if (Live(Slot::ExternalTrigger) != 0 && s.viewMode != CycleState::ViewNg)
        s.externalTriggerMask |= 1 << c;
}

bool MachineCycle::Streams(int c) const
{
    return !host_.Camera(c)->Simulated() && Live(Slot::CameraEnabled0 + c) != 0;
}

bool MachineCycle::Fresh(int c, int position) const
{
    // Unequal rather than greater: the counter may wrap.
    return s.frameCounters[c] != s.triggerFrames[position][c];
}

void MachineCycle::ArmFresh(int position, const int *frameCounts, const quint32 *refusedCounts)
{
    if (position < 0 || position >= MaxPositions)
        return;
    for (int c = 0; c < MaxCameras; ++c) {
        s.triggerFrames[position][c] = frameCounts[c];
        if (refusedCounts)
            s.triggerRefused[position][c] = refusedCounts[c];
        else if (c < CameraCount)
            s.triggerRefused[position][c] = host_.Camera(c)->RefusedFrames();
    }
}

void MachineCycle::ClearFreshWait(int k)
{
    if (k < 0 || k >= MaxPositions)
        return;
    s.freshWaitSince[k] = -1;
    s.freshWaitManual[k] = false;
    s.freshWaitSafetyDoor[k] = false;
}

int MachineCycle::FreshWaitMs(int frameRate)
{
    if (frameRate <= 0)
        return FreshWaitMaxMs;
    return qBound(FreshWaitMinMs, FreshWaitPeriods * 1000 / frameRate, FreshWaitMaxMs);
}

bool MachineCycle::FreshPicturesReady(int k, int position)
{
    int waitMs = 0;
    for (int c = 0; c < CameraCount; ++c) {
        if (!Streams(c) || Fresh(c, position))
            continue;
        // A frame may have come since the last cycle step.
        GrabCamera(c);
        if (!Fresh(c, position))
            waitMs = qMax(waitMs, FreshWaitMs(host_.Camera(c)->FrameRate()));
    }
    if (waitMs == 0) {
        s.freshWaitSince[k] = -1;
        return true;
    }
    const qint64 now = host_.NowMs();
    if (s.freshWaitSince[k] < 0) {
        s.freshWaitSince[k] = now;
        // A delay of 0 ran down without its timer: the timer's ticks look again.
        if (!host_.TimerActive(CycleTimer::Delay0 + k))
            host_.StartTimer(CycleTimer::Delay0 + k, DelayTickMs);
        return false;
    }
    if (now - s.freshWaitSince[k] < waitMs)
        return false;
    s.freshWaitSince[k] = -1;
    return true;
}

void MachineCycle::JudgeNoNewPicture(int c, int p)
{
    CycleCamera *camera = host_.Camera(c);
    CammerData &d = camera->Data();
    d.overallOk = false;
    d.ordinaryOk = false;
    d.temperatureOk = true;
    d.noNewPicture = true;
    for (int i = 0; i < d.liveRecord.roiCount[p] && i < MaxRois; ++i) {
        const int slot = RoiSlot(p, i);
        d.roiOk[slot] = false;
        d.roiValue[slot] = 0;
        if (slot < static_cast<int>(d.defectBoxes.size()))
            d.defectBoxes[slot].count = 0;
    }
    // Frames refused before the trigger are not this check's cause: the camera may have stopped since.
    const bool refused = camera->RefusedFrames() != s.triggerRefused[p][c];
    const QString note = refused ? camera->RefusedFramesNote() : QString();
    QString cause = QStringLiteral("its library delivered no frame");
    if (refused)
        cause = note.isEmpty() ? QStringLiteral("its library refused its frames")
                               : QStringLiteral("its library refused its frames: ") + note;
    const QString line = QStringLiteral("camera %1 (%2), position %3: no new picture since its trigger, judged NG; %4")
                             .arg(c + 1)
                             .arg(camera->SerialText())
                             .arg(p)
                             .arg(cause);
    const RepeatLimiter::Decision decision = noPictureWarnings_.Pass(line, host_.NowMs());
    if (decision.write)
        qWarning().noquote() << line + decision.HeldBack(QStringLiteral("such NG"));
    camera->HandNoNewPicture(p, QString::fromLatin1(NoNewPictureReason));
}

bool MachineCycle::PrepareCamera(int c, int p)
{
    // 1. The camera is no longer awaited for this position.
    s.pendingCameraMask[p & 1] &= ~(1 << c);
    // 2. Every frame kept for tests when asked.
    if (s.saveAllFrames)
        SaveTestImage(c, p);
    // 3. Re-sampling: the frame becomes the template; nothing is detected.
    if (s.detectionState != CycleState::DetectTraining)
        return true;
    CammerData &d = host_.Camera(c)->Data();
    if (d.trainingPending[p]) {
        if (Enabled(p))
            host_.Camera(c)->SaveReTrainImage(p);
        d.trainingPending[p] = false;
    }
    d.overallOk = true;
    bool left = false;
    for (int cam = 0; cam < CameraCount && !left; ++cam) {
        const CammerData &other = host_.Camera(cam)->Data();
        for (int l = 0; l < DetectCount && l < MaxPositions; ++l)
            left = left || (Enabled(l) && other.trainingPending[l]);
    }
    if (!left)
        TrainingDone();
    return false;
}

void MachineCycle::TrainingDone()
{
    if (s.trainingEndQueued)
        return;
    host_.StartDetect();
    if (Live(Slot::OkNgPulses) == 0) {
        host_.Port()->SetOutput(CycleState::OutputClose, true);
        host_.Port()->PublishOutputs();
    }
    s.detectionState = CycleState::DetectTraining;
    if (editor_.SettingsWizardShown())
        editor_.HideSettingsWizard();
    // The access question may open a password box: it waits until this evaluation has ended, so the
    // cycle never runs again inside it; the verdict holds meanwhile.
    s.trainingEndQueued = true;
    s.editorHold = true;
    host_.Post([this] { FinishTraining(); });
}

void MachineCycle::FinishTraining()
{
    s.trainingEndQueued = false;
    if (editor_.CheckPermission() == 0) {
        s.editorHold = false;
        s.detectionState = CycleState::DetectRunning;
        // The decision the evaluation would have made: the new templates were taken on a good mould.
        verdict_.CheckNG(false);
        return;
    }
    s.viewMode = CycleState::ViewEdit;
    editor_.OpenEditorForCheck();
}

void MachineCycle::AfterDetection(int c, int p)
{
    ControlPort *port = host_.Port();
    CammerData &d = host_.Camera(c)->Data();
    const bool product = (p & 1) == 0;
    const bool ngPulse = Live(Slot::ProductNgEjectorPulse) != 0;
    const bool noneLeft = s.reDetectsLeft[p & 1] == 0;

    // 5. Outputs of an NG in normal mode.
    if (!d.overallOk && Live(Slot::OkNgPulses) == 0) {
        if (product) {
            if (Live(Slot::ProductNoEjector) == 0 && !ngPulse) {
                port->SetOutput(CycleState::OutputEjector, true);
                if (Live(Slot::ClosePreCut) == 0 && Live(Slot::AlarmCutsClose) == 0 &&
                    Live(Slot::SignalSeparation) == 0)
                    port->SetOutput(CycleState::OutputClose, true);
            }
        } else if (Live(Slot::ClosePreCut) == 0 || s.reDetectsLeft[1] == 0) {
            port->SetOutput(CycleState::OutputClose, true);
        }
        if (!(ngPulse && product) && noneLeft)
            port->SetOutput(CycleState::OutputAlarm, true);
    }

    // 6. The product NG pulse goes to the outputs of the NG ROIs of the position evaluated.
    if (!d.overallOk && ngPulse && product) {
        for (int i = 0; i < d.liveRecord.roiCount[p] && i < MaxRois; ++i) {
            const int choice = d.liveRecord.outputChoice[i];
            if (!d.roiOk[RoiSlot(p, i)] && choice >= 0 && choice < CycleState::OutputChoices)
                s.outputNg[choice] = true;
        }
    }

    // 7. The editor's recent-NG pictures (an NG for want of a picture has none of its own).
    if (!d.overallOk && !d.noNewPicture && s.pictureState[c][p] == CycleState::PictureEvaluated && noneLeft &&
        p < static_cast<int>(d.recentFrames.size())) {
        d.positionedFrame.copyTo(d.recentFrames[p][d.recentFrameCount[p] % RecentFramesKept]);
        ++d.recentFrameCount[p];
    }

    // 8. The outputs reach the board; the view is repainted.
    port->PublishOutputs();
    if (editor_.ImageSourceLiveOrUnset())
        host_.Camera(c)->Repaint();
}

void MachineCycle::SaveTestImage(int c, int p)
{
    const CammerData &d = host_.Camera(c)->Data();
    if (d.rawFrame.empty())
        return;
    QImage image;
    if (d.fourBytePixels) {
        image = QImage(d.rawFrame.data, d.imageWidth, d.imageHeight, static_cast<int>(d.rawFrame.step),
                       QImage::Format_RGB32).copy();
    } else {
        image = QImage(d.rawFrame.data, d.imageWidth, d.imageHeight, static_cast<int>(d.rawFrame.step),
                       QImage::Format_Indexed8).copy();
        QVector<QRgb> grey;
        grey.reserve(256);
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        image.setColorTable(grey);
    }
    const QString folder = QStringLiteral("./originalimage/cammer%1%2").arg(c + 1).arg(p + 1);
    const QString file = QStringLiteral("%1/template%2.bmp")
                             .arg(folder, host_.Now().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
    if (!image.save(file, "BMP"))
        qWarning() << "cannot save the test image" << file;
}

void MachineCycle::ReCheck()
{
    ControlPort *port = host_.Port();
    const int position = s.currentPosition;
    const int i = position & 1;
    s.pendingCameraMask[i] = 0;
    if (i == 1 && (Live(Slot::ClosePreCut) == 0 || s.reDetectsLeft[1] == 0))
        port->SetOutput(CycleState::OutputClose, true);
    port->PublishOutputs();
    if (Enabled(position)) {
        QList<int> cameras;
        for (int c = 0; c < CameraCount; ++c) {
            s.pendingCameraMask[i] |= 1 << c;
            cameras.append(c);
        }
        RunAlgorithms(cameras, position);
    }
    CheckNG(false);
}

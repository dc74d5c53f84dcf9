// The screen areas' hosts over the main window.
#include "mainwindow/mainwindowscreenhosts.h"

#include "plant/cycle/machinecycle.h"
#include "mainwindow/inactivitytimers.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindow/windowviewstate.h"
#include "mainwindow/windowwidgets.h"
#include "core/params/parametermanager.h"
#include "plant/operatorlog.h"
#include "widgets/inputbox.h"
#include "widgets/kitglobals.h"
#include "widgets/numcharinput.h"
#include "vision/engine/cammeralgorithm.h"
#include "devices/io/controlport.h"
#include "roieditor/imagepickform.h"
#include "settings/io/customionamewidget.h"
#include "settings/pages/helpwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerawgtbox.h"
#include "vision/record/roirecordedits.h"
#include "vision/view/camerastation.h"
#include "vision/view/cammerwidget.h"

#include <QDebug>
#include <QJsonObject>

#include "settings/dialog/widgetchangecamera.h"

#include "core/params/sysparam.h"
#include "plant/databaseflush.h"
#include "core/system/boardhelpers.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameratype.h"
#include "widgets/warnbox.h"

// Lets the settings screens and the result screens act on the window, the plant, the cameras and
// the database without knowing those classes. Most calls are handed straight on; the rest add a
// check for a missing widget or camera, or fix an order of steps. Camera calls go through
// CameraView, whose range test protects the station lookups behind it. The selected camera is kept
// in the view state passed in at construction, and storing it does not call ChangeCammer.
QWidget *MainWindowSettingsHost::Window() const
{
    return &w_;
}

int MainWindowSettingsHost::AccessLevel() const
{
    return w_.AccessLevel();
}

void MainWindowSettingsHost::SetAccessLevel(int level)
{
    w_.SetAccessLevel(level);
}

bool MainWindowSettingsHost::CheckServicePermission()
{
    return w_.CheckServicePermission();
}

void MainWindowSettingsHost::InsertRecord(const QString &text)
{
    w_.plant()->InsertRecord(text);
}

void MainWindowSettingsHost::ShowWizard()
{
    if (ui_.wizardPara)
        ui_.wizardPara->show();
}

void MainWindowSettingsHost::ShowIoNames()
{
    if (ui_.ioNameWidget)
        ui_.ioNameWidget->show();
}

bool MainWindowSettingsHost::FirstCameraSimulated() const
{
    // The count is tested first, so station 0 is not asked for when there are no cameras, and a
    // missing station gives false.
    return CameraCount > 0 && w_.plant()->Station(0) && w_.plant()->Station(0)->IsSimulated();
}

bool MainWindowSettingsHost::LensOptimisedAtStartup() const
{
    return StartupLensFlag != 0;
}

bool MainWindowSettingsHost::RestartProgram()
{
    return w_.plant()->RestartProgram();
}

void MainWindowSettingsHost::HoldBeforeRestart()
{
    // Nothing here ends this hold by itself; EndHoldBeforeRestart is the call that releases it.
    w_.plant()->HoldForRestart();
}

void MainWindowSettingsHost::HoldBeforeMachineEnd()
{
    w_.plant()->HoldForMachineEnd();
}

void MainWindowSettingsHost::EndHoldBeforeRestart()
{
    w_.plant()->ReleaseRestartHold();
}

QString MainWindowSettingsHost::CheckLogDay()
{
    if (OperatorLog *log = w_.plant()->operatorLog()) {
        // The check comes before the read, so the date returned is the one the log holds after the
        // check. Without a log the base class answers.
        log->CheckDate();
        return log->StoredDate();
    }
    return SettingsHost::CheckLogDay();
}

void MainWindowSettingsHost::ClearRecord()
{
    if (OperatorLog *log = w_.plant()->operatorLog())
        log->Clear();
}

CameraLink *MainWindowSettingsHost::CameraView(int camera) const
{
    // MaxCameras is the fixed limit and CameraCount the number in use, and both must hold: with 2
    // cameras, index 2 gives nullptr even though it is below MaxCameras. The station itself can be
    // null too, so callers test the result.
    if (camera < 0 || camera >= MaxCameras || camera >= CameraCount)
        return nullptr;
    return w_.plant()->Station(camera);
}

bool MainWindowSettingsHost::CameraIsThermal(int camera) const
{
    CameraLink *view = CameraView(camera);
    // The kind is a set of bits, so a camera with further bits set beside CAMERA_THERMAL still
    // counts as thermal.
    return view && view->camera && (view->camera->GetCameraKind() & CAMERA_THERMAL) != 0;
}

int MainWindowSettingsHost::SelectedCamera() const
{
    return view_.selectedCamera;
}

void MainWindowSettingsHost::SetSelectedCamera(int camera)
{
    view_.selectedCamera = camera;
}

void MainWindowSettingsHost::ChangeCammer()
{
    w_.ChangeCammer();
}

void MainWindowSettingsHost::RepaintCameras()
{
    // The second limit keeps the index inside the widget array should CameraCount be larger. Views
    // that are not built are skipped.
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (ui_.cammerWidgets[c])
            ui_.cammerWidgets[c]->update();
    }
}

void MainWindowSettingsHost::OneKeyExposure(int camera)
{
    CameraLink *view = CameraView(camera);
    // The same camera call as in AutoExposure, but the JSON reply is dropped.
    if (view && view->camera)
        view->camera->SetAutoExposure(true);
}

QJsonObject MainWindowSettingsHost::AutoExposure(int camera, bool on)
{
    CameraLink *view = CameraView(camera);
    // An empty object is the answer when the camera is missing, so the caller has to tell that
    // from a real reply.
    return view && view->camera ? view->camera->SetAutoExposure(on) : QJsonObject();
}

void MainWindowSettingsHost::ShowCameraOrder()
{
    if (ui_.changeCamera)
        ui_.changeCamera->show();
}

void MainWindowSettingsHost::ApplyFrameRate()
{
    w_.plant()->ApplyFrameRate();
}

void MainWindowSettingsHost::ApplyCameraEnable()
{
    w_.ApplyCameraEnable();
}

void MainWindowSettingsHost::InitLocate(int camera, int position)
{
    // CameraView serves as the range and null check. It returns the CameraLink type, so the
    // station is fetched again for the call; InitRegister and Train do the same.
    if (CameraView(camera))
        w_.plant()->Station(camera)->InitLocate(position);
}

void MainWindowSettingsHost::InitRegister(int camera, int position)
{
    if (CameraView(camera))
        w_.plant()->Station(camera)->InitRegister(position);
}

void MainWindowSettingsHost::Train(int camera, int position)
{
    if (CameraView(camera))
        w_.plant()->Station(camera)->Train(position);
}

void MainWindowSettingsHost::CopyCavityParams(int camera)
{
    if (!CameraView(camera))
        return;
    CameraStation *station = w_.plant()->Station(camera);
    // The copy changes the live record before it is saved. If the save fails, the copied values
    // remain in memory and differ from the database, and a log line is the only notice.
    RoiRecordEdits::CopyPara(*station, SysParamLive->slot[Slot::IoMode]);
    if (!station->liveRecord.SaveToDB(ParameterManager::instance()->ParamQuery()))
        qWarning() << "camera record of camera" << camera + 1 << "not saved after the settings apply";
}

void MainWindowSettingsHost::SetMouldSide(int side)
{
    w_.plant()->SetMouldSide(side);
}

void MainWindowSettingsHost::ApplyInactivityTimes()
{
    if (ui_.inactivity)
        ui_.inactivity->Restart();
}

bool MainWindowSettingsHost::SaveAllAsTestImages() const
{
    return w_.plant()->State().saveAllFrames;
}

void MainWindowSettingsHost::SetSaveAllAsTestImages(bool on)
{
    w_.plant()->SetSaveAllFrames(on);
}

bool MainWindowSettingsHost::SaveLiveRecord()
{
    // Without a live record the result is false and no query is requested from the parameter
    // manager.
    return SysParamLive && SysParam::Save(SysParamLive, ParameterManager::instance()->ParamQuery());
}

void MainWindowSettingsHost::ClearCounters(bool publish)
{
    // Clearing comes first so that the counts written out and saved are the cleared ones. With
    // publish false they are still saved, but WriteCounts is skipped.
    w_.plant()->ClearCounters();
    if (publish)
        w_.plant()->WriteCounts();
    w_.plant()->SaveCounters();
}

void MainWindowSettingsHost::FlushAll()
{
    w_.plant()->FLushAll();
}

bool MainWindowSettingsHost::Reboot()
{
    // On success the caller gets true and no message. On failure the operator is told that the
    // restart failed and the database is open again, and the caller gets false after the box is
    // done; PowerOff follows the same pattern.
    if (RebootAfterFlush(ParameterManager::instance(), w_.plant()->operatorLog()))
        return true;
    Warnbox::ShowModal(QObject::tr("重启失败，数据库已重新打开"));
    return false;
}

bool MainWindowSettingsHost::PowerOff()
{
    if (PowerOffAfterFlush(ParameterManager::instance(), w_.plant()->operatorLog()))
        return true;
    Warnbox::ShowModal(QObject::tr("关机失败，数据库已重新打开"));
    return false;
}

void MainWindowSettingsHost::CloseCameras()
{
    w_.plant()->CloseCameras();
}

void MainWindowSettingsHost::ExitProgram(int status)
{
    SleepAndExit(status);
}

// The result screens get this narrower host: they can read the access level and add to the record,
// but have no call here to change either the level or the settings.
QWidget *MainWindowResultScreenHost::Window() const
{
    return &w_;
}

int MainWindowResultScreenHost::AccessLevel() const
{
    return w_.AccessLevel();
}

void MainWindowResultScreenHost::InsertRecord(const QString &text)
{
    w_.plant()->InsertRecord(text);
}

// The editor column's operations on the cameras.
#include "roieditor/editoractions.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <QtDebug>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "plant/cycle/cyclestate.h"
#include "plant/editorhost.h"
#include "roieditor/editorscreens.h"
#include "roieditor/roieditsave.h"
#include "roieditor/templatelibrary.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/cammerdata.h"
#include "vision/record/templatefiles.h"

namespace {
// Carries out saving, template changes, re-checks and skips on the cameras reached through
// EditorHost, and asks the operator through ui_. Edits are found with RoiEditSave::Changed, stored
// together, and only then prepared for the engines and flagged in retrain. Template changes set
// the same flags, and TrainFlagged later trains each flagged camera and clears its flag. Saving,
// adding, re-checking and skipping leave the cameras alone while SysParamLive is null.
QString Tr(const char *text)
{
    return QCoreApplication::translate("DrawROIWidget", text);
}

// The instance must exist before an action runs, because its pointer is dereferenced here.
EditorHost &Host()
{
    return *EditorHost::Instance();
}

EditorScreens &Screens()
{
    return *EditorScreens::Instance();
}
}  // namespace

bool EditorActions::AnyChanged() const
{
    for (int c = 0; c < CameraCount; ++c) {
        const CammerData *data = Host().Camera(c);
        if (data && RoiEditSave::Changed(*data))
            return true;
    }
    return false;
}

// Returns false only when the store failed. With no live record, no changes or a declined question
// it returns true, and declined edits stay in the working records.
bool EditorActions::SaveData()
{
    if (!SysParamLive)
        return true;
    bool saved = true;
    if (AnyChanged() && ui_.confirm(Tr("是否保存参数的修改？"))) {
        EditorHost &host = Host();
        // The two lists grow in step, and the result counts by their rows, not by camera. If
        // cameras 0 and 2 changed and failedAt is 1, indexes[1] is 2 and the message names camera
        // 3.
        QList<CammerData *> changed;
        QVector<int> indexes;
        for (int c = 0; c < CameraCount; ++c) {
            CammerData *data = host.Camera(c);
            if (data && RoiEditSave::Changed(*data)) {
                changed << data;
                indexes << c;
            }
        }
        // Every camera and its change lines in one transaction: a power cut leaves all or none.
        const RoiEditSave::Result result =
            RoiEditSave::SaveAll(changed, *SysParamLive, ParameterManager::instance()->ParamQuery(),
                                 [&host](QSqlQuery query, const QStringList &lines) { return host.StageRecords(query, lines); });
        if (!result.stored) {
            // A negative failedAt means that the failure belongs to no single camera, so the
            // reason stands alone.
            const QString failure = result.failedAt >= 0
                                        ? Tr("%1号相机：%2").arg(indexes[result.failedAt] + 1).arg(result.reason)
                                        : result.reason;
            host.InsertRecord(Tr("参数保存失败，修改未生效！") + failure);
            saved = false;
            ui_.warn(Tr("参数保存失败，修改未生效！") + QStringLiteral("\r\n") + failure);
        } else {
            // The staged lines are written out only after the store succeeded, so a failed save
            // logs no change as done.
            host.WriteStagedRecords();
            bool taught = false;
            for (int i = 0; i < indexes.size(); ++i) {
                const int c = indexes[i];
                retrain[c] = true;
                CammerAlgorithm *engine = host.Engine(c);
                taught = taught || !result.cameras.value(i).lines.isEmpty();
                // Prepare runs only for changed geometry, and before TrainFlagged below trains the
                // same engine. value(i) gives an empty default if the result has no row i.
                if (result.cameras.value(i).geometry && engine)
                    RoiEditSave::Prepare(*engine, *SysParamLive);
            }
            if (taught)
                host.AreasTaught();
        }
    }
    // Runs whatever the answer or result was, so cameras flagged by an earlier template change are
    // trained even when the ROI edits were declined.
    TrainFlagged();
    return saved;
}

// Reads SysParamLive without a test, so callers must have checked it. The flag is cleared before
// the engine is looked up, so a camera without an engine does not stay flagged.
void EditorActions::TrainFlagged()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (!retrain[c])
            continue;
        retrain[c] = false;
        if (CammerAlgorithm *engine = Host().Engine(c))
            RoiEditSave::Retrain(*engine, *SysParamLive);
    }
}

// Source 1 is the live frame and 2 a recent NG picture. All tests and questions come before the
// file is written; logging, training and flagging follow only once it is stored.
bool EditorActions::AddTemplate(int source, int editPosition)
{
    if (!SysParamLive)
        return false;
    EditorHost &host = Host();
    const SysParam &param = *SysParamLive;
    const int camera = Screens().SelectedCamera();
    const int view = host.ViewMode();
    const bool ngLive = view == CycleState::ViewNg && source == 1;
    CammerData *data = camera >= 0 && camera < CameraCount ? host.Camera(camera) : nullptr;
    if (ngLive) {
        if (!data || data->overallOk) {
            ui_.warn(TextRow(107));
            return false;
        }
        if (param.slot[Slot::AlarmClearNeedsDoor] != 0 && StatusFlags[StatusFlag::SafetyDoorOpened] == 0) {
            ui_.warn(TextRow(195));
            return false;
        }
    }
    if (!data || data->templateCount <= 1) {
        if (data)
            ui_.warn(TextRow(258));
        return false;
    }
    // The separate password question is used only when adding requires one and PasswordOn is 0.
    // All other cases go through CheckPermission, where 0 means refused.
    const bool byPassword = param.slot[Slot::AddTemplateNeedsPassword] != 0 && param.slot[Slot::PasswordOn] == 0;
    if (byPassword ? !ui_.password() : Screens().CheckPermission() == 0)
        return false;
    // A live frame in the NG review is added to the position the machine cycle is at, not to the
    // one chosen in the column.
    const int p = ngLive ? host.CyclePosition() : editPosition;
    if (p < 0 || p >= data->positions || !ui_.confirm(TextRow(108)))
        return false;
    // Editing accepts only recent NG pictures, the NG review also the live frame. View modes 0 and
    // 1 pass with any source, but sources other than 1 and 2 find no picture below.
    const bool allowed = (view == CycleState::ViewNg && (source == 1 || source == 2)) ||
                         (view == CycleState::ViewEdit && source == 2) ||
                         view == 0 || view == 1;
    if (!allowed)
        return false;
    const cv::Mat *picture = nullptr;
    if (source == 1)
        picture = &data->positionedFrame;
    else if (source == 2 && p < static_cast<int>(data->recentFrames.size()) && data->recentFrameIndex >= 0 &&
             data->recentFrameIndex < RecentFramesKept)
        picture = &data->recentFrames[p][data->recentFrameIndex];
    if (!picture)
        return false;
    const int k = TemplateLibrary::Add(*data, p, *picture);
    if (k < 0) {
        qWarning("ROI editor: camera %d position %d: the template was not added", camera + 1, p + 1);
        ui_.warn(Tr("模板保存失败！"));
        return false;
    }
    // Logged once the file is on disk.
    host.InsertRecord(TextRow(109).arg(camera + 1));
    // The live case trains this position at once, because the re-check below needs the new
    // template. A recent NG picture only flags the camera for the next save.
    if (source == 1) {
        if (CammerAlgorithm *engine = host.Engine(camera))
            engine->Train(p);
        data->skipFlags[p] = 1;
        if (host.PictureState(camera, p) == CycleState::PictureNgHeld)
            host.SetPictureState(camera, p, CycleState::PictureClearedAdd);
        // The second argument is false because the cycle branch of ReCheck would clear the skip
        // flag set just above.
        ReCheck(true, false);
    } else {
        retrain[camera] = true;
    }
    return true;
}

bool EditorActions::DeleteShownTemplate(int editPosition)
{
    const int camera = Screens().SelectedCamera();
    CammerData *data = camera >= 0 && camera < CameraCount ? Host().Camera(camera) : nullptr;
    if (!data || editPosition < 0 || editPosition >= data->positions)
        return false;
    const int k = data->shownTemplate;
    // Template 0 cannot be deleted, so a position keeps at least that one.
    if (k == 0) {
        ui_.warn(TextRow(68));
        return false;
    }
    if (!ui_.confirm(TextRow(69)))
        return false;
    if (!TemplateLibrary::Delete(*data, editPosition, k)) {
        ui_.warn(Tr("模板删除失败！"));
        return false;
    }
    retrain[camera] = true;
    // The search starts from the deleted slot k, and the column then shows the template found.
    data->shownTemplate = TemplateLibrary::NextInUse(*data, editPosition, k);
    Host().InsertRecord(TextRow(70).arg(camera + 1).arg(k + 1));
    return true;
}

void EditorActions::DeleteAllTemplates()
{
    for (int c = 0; c < CameraCount; ++c) {
        // A camera with a record is cleared through it and flagged for training. Without one there
        // is nothing to train, so only the files of each position are removed.
        if (CammerData *data = Host().Camera(c)) {
            TemplateLibrary::DeleteAll(*data, DetectCount);
            retrain[c] = true;
        } else {
            for (int p = 0; p < DetectCount; ++p)
                TemplateLibrary::RemoveFiles(c, p);
        }
    }
    Host().InsertRecord(TextRow(71));
}

void EditorActions::ReCheck(bool liveSource, bool fromCycle)
{
    if (!SysParamLive)
        return;
    if (fromCycle) {
        for (int c = 0; c < CameraCount; ++c) {
            if (CammerData *data = Host().Camera(c)) {
                for (unsigned char &skip : data->skipFlags)
                    skip = 0;
            }
        }
        // Trains what is already flagged without calling SaveData, which could stop the cycle step
        // with a question. Unsaved edits stay pending.
        TrainFlagged();
    } else {
        // The result is not used: the re-check goes ahead on the live settings even when the edits
        // were declined or could not be stored.
        SaveData();
    }
    Host().ReCheckMould(Screens(), liveSource);
}

bool EditorActions::Skip(bool liveSource)
{
    if (!SysParamLive)
        return false;
    // Saving is passed as a callback, so SkipMould decides when the save question comes up during
    // the skip.
    return Host().SkipMould(Screens(), ui_, [this] { SaveData(); }, liveSource);
}

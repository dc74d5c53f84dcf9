// Saving the editor's ROI edits of one camera.
#include "roieditor/roieditsave.h"

#include <vector>

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QtDebug>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "roieditor/roichangelog.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/cammerdata.h"
#include "vision/record/roirecordedits.h"
#include "vision/view/templatecapture.h"

namespace {
std::vector<cv::Mat> DeepCopy(const std::vector<cv::Mat> &masks)
{
    std::vector<cv::Mat> copy;
    copy.reserve(masks.size());
    for (const cv::Mat &m : masks)
        copy.push_back(m.clone());
    return copy;
}

// Everything a save changes, to put back when the store fails.
struct Snapshot
{
    explicit Snapshot(const CammerData &d)
        : live(d.cameraIndex), work(d.cameraIndex), liveMasks(d.liveRoiMasks), editMasks(d.editRoiMasks),
          ignore(DeepCopy(d.ignoreMask)), editIgnore(DeepCopy(d.editIgnoreMask))
    {
        live.CopyFrom(d.liveRecord);
        work.CopyFrom(d.workRecord);
    }
    void Restore(CammerData &d) const
    {
        d.liveRecord.CopyFrom(live);
        d.workRecord.CopyFrom(work);
        d.liveRoiMasks = liveMasks;
        d.editRoiMasks = editMasks;
        d.ignoreMask = DeepCopy(ignore);
        d.editIgnoreMask = DeepCopy(editIgnore);
    }
    CammerSingleton live;
    CammerSingleton work;
    RoiMaskTable liveMasks;
    RoiMaskTable editMasks;
    std::vector<cv::Mat> ignore;
    std::vector<cv::Mat> editIgnore;
};

bool SharesParameters(const SysParam &param)
{
    const int ioMode = param.slot[Slot::IoMode];
    return param.slot[Slot::CavityUsesProductParams] != 0 &&
           ((ioMode == 0 && param.slot[Slot::PositionEnabled0] != 0) || ioMode == 1 || ioMode == 2);
}
}  // namespace

bool RoiEditSave::Changed(const CammerData &data)
{
    return !data.liveRecord.IsEqual(data.workRecord);
}

RoiEditSave::Outcome RoiEditSave::Save(CammerData &data, const SysParam &param, QSqlQuery query)
{
    Outcome outcome;
    const int ioMode = param.slot[Slot::IoMode];
    const RoiChangeLog::Result changes =
        RoiChangeLog::Compare(data.liveRecord, data.workRecord, data.cameraIndex, DetectCount, ioMode);
    const Snapshot before(data);

    data.liveRecord.CopyFrom(data.workRecord);
    const int ignoreChanged = RoiRecordEdits::ApplyEditMasks(data, param);
    if (SharesParameters(param)) {
        RoiRecordEdits::CopyPara(data, ioMode);
        data.workRecord.CopyFrom(data.liveRecord);
        RoiRecordEdits::LoadEditMasks(data);
    }
    if (!data.liveRecord.SaveToDB(query)) {
        // The store runs its statements on queries of its own: an error left on this one names the cause,
        // else the operator is told the write failed.
        const bool open = query.driver() && query.driver()->isOpen();
        const QString sqlError = query.lastError().text().trimmed();
        outcome.reason = !open ? QCoreApplication::translate("DrawROIWidget", "参数数据库PARAM.db未打开")
                         : sqlError.isEmpty() ? QCoreApplication::translate("DrawROIWidget", "参数数据库PARAM.db写入失败")
                                              : sqlError;
        qWarning().noquote() << QStringLiteral("ROI editor: camera %1: the ROI edits could not be stored in "
                                               "PARAM.db (%2); nothing saved")
                                    .arg(data.cameraIndex + 1)
                                    .arg(open ? sqlError : QStringLiteral("not open"));
        before.Restore(data);
        return outcome;
    }
    for (int p = 0; p < MaxPositions; ++p) {
        if ((ignoreChanged & (1 << p)) && !TemplateCapture::SaveIgnoreMask(data, p))
            qWarning("ROI editor: camera %d: the ignore mask of position %d could not be written",
                     data.cameraIndex + 1, p + 1);
    }
    outcome.stored = true;
    outcome.lines = changes.lines;
    outcome.geometry = changes.geometry;
    return outcome;
}

void RoiEditSave::Prepare(CammerAlgorithm &engine, const SysParam &param)
{
    for (int p = 0; p < DetectCount && p < MaxPositions; ++p) {
        if (param.slot[Slot::PositionEnabled0 + p] != 0) {
            engine.InitRegister(p);
            engine.InitLocate(p);
        }
    }
}

void RoiEditSave::Retrain(CammerAlgorithm &engine, const SysParam &param)
{
    for (int p = 0; p < DetectCount && p < MaxPositions; ++p) {
        if (param.slot[Slot::PositionEnabled0 + p] != 0)
            engine.Train(p);
    }
}

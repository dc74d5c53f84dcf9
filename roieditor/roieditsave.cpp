// Saving the editor's ROI edits of the changed cameras as one change.
#include "roieditor/roieditsave.h"

#include <memory>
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

RoiEditSave::Result RoiEditSave::SaveAll(const QList<CammerData *> &cameras, const SysParam &param, QSqlQuery query,
                                         const Stage &stage)
{
    Result result;
    if (cameras.isEmpty()) {
        result.stored = true;
        return result;
    }
    const int ioMode = param.slot[Slot::IoMode];
    auto *driver = const_cast<QSqlDriver *>(query.driver());
    const bool open = driver && driver->isOpen();
    std::vector<std::unique_ptr<Snapshot>> before;
    QVector<Outcome> outcomes;
    std::vector<int> ignoreChanged;
    const auto fail = [&](int at, const QString &error) {
        const QString sqlError = error.trimmed();
        result.failedAt = at;
        result.reason = !open ? QCoreApplication::translate("DrawROIWidget", "参数数据库PARAM.db未打开")
                        : sqlError.isEmpty() ? QCoreApplication::translate("DrawROIWidget", "参数数据库PARAM.db写入失败")
                                             : sqlError;
        qWarning().noquote() << QStringLiteral("ROI editor: %1: the ROI edits could not be stored in PARAM.db (%2); "
                                               "nothing saved")
                                    .arg(at >= 0 ? QStringLiteral("camera %1").arg(cameras[at]->cameraIndex + 1)
                                                 : QStringLiteral("the change"))
                                    .arg(open ? (sqlError.isEmpty() ? QStringLiteral("write failed") : sqlError)
                                              : QStringLiteral("not open"));
        for (std::size_t i = before.size(); i-- > 0;)
            before[i]->Restore(*cameras[int(i)]);
        return result;
    };
    if (!open)
        return fail(0, QString());
    if (!driver->beginTransaction())
        return fail(0, driver->lastError().text());
    QStringList lines;
    for (int i = 0; i < cameras.size(); ++i) {
        CammerData &data = *cameras[i];
        const RoiChangeLog::Result changes =
            RoiChangeLog::Compare(data.liveRecord, data.workRecord, data.cameraIndex, DetectCount, ioMode);
        before.push_back(std::make_unique<Snapshot>(data));
        data.liveRecord.CopyFrom(data.workRecord);
        ignoreChanged.push_back(RoiRecordEdits::ApplyEditMasks(data, param));
        if (SharesParameters(param)) {
            RoiRecordEdits::CopyPara(data, ioMode);
            data.workRecord.CopyFrom(data.liveRecord);
            RoiRecordEdits::LoadEditMasks(data);
        }
        if (!data.liveRecord.SaveToDB(query, true)) {
            // The store runs its statements on queries of its own: an error left on this one names the
            // cause, else the operator is told the write failed.
            const QString error = query.lastError().text();
            driver->rollbackTransaction();
            return fail(i, error);
        }
        Outcome outcome;
        outcome.stored = true;
        outcome.lines = changes.lines;
        outcome.geometry = changes.geometry;
        lines << changes.lines;
        outcomes << outcome;
    }
    if (stage && !stage(query, lines)) {
        driver->rollbackTransaction();
        return fail(-1, QString());
    }
    if (!driver->commitTransaction()) {
        const QString error = driver->lastError().text();
        driver->rollbackTransaction();
        return fail(-1, error);
    }
    for (int i = 0; i < cameras.size(); ++i) {
        for (int p = 0; p < MaxPositions; ++p) {
            if ((ignoreChanged[std::size_t(i)] & (1 << p)) && !TemplateCapture::SaveIgnoreMask(*cameras[i], p))
                qWarning("ROI editor: camera %d: the ignore mask of position %d could not be written",
                         cameras[i]->cameraIndex + 1, p + 1);
        }
    }
    result.stored = true;
    result.cameras = outcomes;
    return result;
}

RoiEditSave::Outcome RoiEditSave::Save(CammerData &data, const SysParam &param, QSqlQuery query)
{
    const Result result = SaveAll({&data}, param, query);
    if (result.stored)
        return result.cameras.value(0);
    Outcome outcome;
    outcome.reason = result.reason;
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

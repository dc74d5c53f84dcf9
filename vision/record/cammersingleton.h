// The detection record of one camera: per position the ROIs with shape, function code and parameters,
// stored as rows of numbers in the camera's table "cammer%1" of PARAM.db.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QList>
#include <QMetaType>
#include <QSqlQuery>
#include <QString>
#include <opencv2/core.hpp>

#include "core/system/globals.h"

class ROIInterface;

constexpr int RoiSlots = MaxPositions * MaxRois;
constexpr int ExtraPerPosition = 8;
constexpr int MaxOutputChoice = 8;

// ROI i of position d in every per-ROI table.
constexpr int RoiSlot(int position, int roi) { return position * MaxRois + roi; }

// One ROI mask per slot, the size of the ROI's bounding rectangle.
using RoiMaskTable = std::array<cv::Mat, RoiSlots>;

class CammerSingleton
{
public:
    // Shows the warning box with a text row while loading; the default only logs.
    using WarnHandler = std::function<void(int textRow)>;

    explicit CammerSingleton(int cameraIndex = 0);
    ~CammerSingleton();
    CammerSingleton(const CammerSingleton &) = delete;
    CammerSingleton &operator=(const CammerSingleton &) = delete;

    // Fills the record from its table, creating the table when PARAM.db lacks it. Every loaded ROI's
    // mask goes to `masks` at its slot; coordinates are clamped into the width x height image. The record
    // is always usable afterwards; false when the table could not be created or read (a WARNING says why).
    bool LoadFromDB(QSqlQuery query, int imageWidth, int imageHeight, RoiMaskTable &masks,
                    const WarnHandler &warn = WarnHandler());
    // Writes the whole record into its table in one transaction. False, with a WARNING, when any
    // statement fails (no table, closed database, SQL error); the table is then left as it was. With
    // `callersTransaction` the statements run in the transaction the caller holds on the connection, which
    // the caller commits or rolls back (a save of several records as one change).
    bool SaveToDB(QSqlQuery query, bool callersTransaction = false);
    // Makes this record equal to `source`, cloning every shape; masks are the caller's.
    void CopyFrom(const CammerSingleton &source);
    // Same data: all arrays (also slots beyond a position's count) and every shape (`ROIInterface::IsSame`).
    bool IsEqual(const CammerSingleton &other) const;
    // Deletes every shape of the list and leaves it empty.
    static void ClearROIList(QList<ROIInterface *> &list);

    int32_t cameraIndex;
    int32_t roiCount[MaxPositions];
    int32_t minWH[RoiSlots];
    int32_t sensitivity[RoiSlots];
    int32_t area[RoiSlots];
    int32_t funcCode[RoiSlots];
    int32_t shapeKind[RoiSlots];
    int32_t outputChoice[MaxRois];
    int32_t extra[MaxPositions][ExtraPerPosition];
    // roiLists[d][i] is ROI i of position d; owned by the record.
    QList<QList<ROIInterface *>> roiLists;

private:
    void ClearAllLists();
};

Q_DECLARE_METATYPE(CammerSingleton *)

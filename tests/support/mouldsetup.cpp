// Template picture, defect ROI, defect check and pictures of a test mould, shared by the cycle tests and
// the cycle benchmarks.
#include "mouldsetup.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

#include <opencv2/imgproc.hpp>

#include "core/params/camerarecordtable.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "syntheticimages.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"

bool SaveGrey(const cv::Mat &image, const QString &path)
{
    QImage picture(image.data, image.cols, image.rows, int(image.step), QImage::Format_Indexed8);
    QVector<QRgb> grey;
    for (int i = 0; i < 256; ++i)
        grey.append(qRgb(i, i, i));
    picture.setColorTable(grey);
    QDir().mkpath(QFileInfo(path).path());
    return picture.copy().save(path, "BMP");
}

cv::Mat MouldPicture(const cv::Size &size)
{
    return SyntheticImages::Texture(size, 77);
}

cv::Mat WithPartLeft(const cv::Mat &mould)
{
    cv::Mat partLeft = mould.clone();
    cv::rectangle(partLeft, MouldPartLeft, cv::Scalar(255), cv::FILLED);
    return partLeft;
}

void SetDefectCheck(SysParam &record, bool registration)
{
    record.slot[Slot::ProductDetection] = 0;
    record.DeriveFromIoMode();
    record.slot[Slot::MotionCorrection] = -1;
    record.slot[Slot::AngleCorrectionByRegistration] = registration ? 1 : 0;
    record.slot[Slot::FilterSize] = 3;
    record.slot[Slot::DefectAlarmArea] = 100;
    record.slot[Slot::SmallestSpot] = 3;
    record.slot[Slot::DefectFactor] = 1;
    record.slot[Slot::GreyChannel] = 1;
}

bool SaveSimulatedMould(const cv::Mat &mould, const cv::Mat &partLeft)
{
    return SaveGrey(mould, QStringLiteral("cammer12/template0.bmp"))
           && SaveGrey(partLeft, QStringLiteral("cammer15/template0.bmp"))
           && SaveGrey(mould, QStringLiteral("cammer15/template1.bmp"));
}

bool SaveDefectRoi(int camera, int position, const cv::Rect &roi)
{
    CammerSingleton record(camera);
    for (int d = 0; d < MaxPositions; ++d)
        record.roiLists.append(QList<ROIInterface *>());
    auto *shape = new ClustomRect;
    shape->setRect(roi.x, roi.y, roi.width, roi.height);
    record.roiLists[position].append(shape);
    const int slot = RoiSlot(position, 0);
    record.roiCount[position] = 1;
    record.funcCode[slot] = FuncCode::Defect;
    record.shapeKind[slot] = 1;
    record.minWH[slot] = 3;
    record.sensitivity[slot] = 40;
    record.area[slot] = 100;
    return EnsureCameraRecordTable(ParameterManager::instance()->ParamQuery(), camera)
           && record.SaveToDB(ParameterManager::instance()->ParamQuery());
}

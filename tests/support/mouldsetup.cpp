// Template picture and defect ROI of a test mould, shared by the cycle test and the cycle benchmark.
#include "mouldsetup.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

#include "core/params/camerarecordtable.h"
#include "core/params/parametermanager.h"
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

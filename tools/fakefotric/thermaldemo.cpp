// The thermal demonstration set-up of a working folder.
#include "thermaldemo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include "core/params/camerarecordtable.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"

namespace {
constexpr int Cavity = 1;

bool SaveRoi(QSqlQuery query, int width, int height)
{
    CammerSingleton record(0);
    for (int d = 0; d < MaxPositions; ++d)
        record.roiLists.append(QList<ROIInterface *>());
    auto *shape = new ClustomRect;
    shape->setRect(width / 8, height / 8, width * 3 / 4, height * 3 / 4);
    record.roiLists[Cavity].append(shape);
    const int slot = RoiSlot(Cavity, 0);
    record.roiCount[Cavity] = 1;
    record.funcCode[slot] = FuncCode::Temperature;
    record.shapeKind[slot] = 1;
    record.minWH[slot] = 100;          // emissivity 1.00, no compensation
    record.sensitivity[slot] = 2 << 16;  // the region's maximum, lower limit 0 degrees
    record.area[slot] = 100;           // upper limit 100 degrees
    return EnsureCameraRecordTable(query, 0) && record.SaveToDB(query);
}
}  // namespace

bool MakeThermalDemo(const QString &folder, int width, int height)
{
    const QDir work(folder);
    const QString param = work.filePath(QStringLiteral("PARAM.db"));
    if (!QFile::exists(param)) {
        if (!QFile::copy(work.filePath(QStringLiteral("paraGroup/default/PARAM.db")), param)) {
            std::fprintf(stderr, "no PARAM.db and no factory set in %s (lay the folder out first)\n",
                         qPrintable(folder));
            return false;
        }
        QFile::setPermissions(param, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The cavity template of camera 1 at the sensor's size.
    QImage picture(width, height, QImage::Format_Indexed8);
    QVector<QRgb> grey;
    for (int i = 0; i < 256; ++i)
        grey.append(qRgb(i, i, i));
    picture.setColorTable(grey);
    picture.fill(60);
    const QString templateFolder = work.filePath(QStringLiteral("cammer1%1").arg(Cavity + 1));
    QDir().mkpath(templateFolder);
    if (!picture.save(templateFolder + QStringLiteral("/template0.bmp"), "BMP")) {
        std::fprintf(stderr, "cannot write the cavity template into %s\n", qPrintable(templateFolder));
        return false;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("thermaldemo"));
        db.setDatabaseName(param);
        ok = db.open() && SaveRoi(QSqlQuery(db), width, height);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("thermaldemo"));
    if (!ok)
        std::fprintf(stderr, "cannot write the temperature ROI into %s\n", qPrintable(param));
    return ok;
}

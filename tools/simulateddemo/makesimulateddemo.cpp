// Developer tool: turns a freshly laid working folder into a demonstration of the machine cycle on the
// two simulated cameras. Their empty-mould pictures become the cavity templates, and each camera gets a
// defect ROI over its cavities and a positioning ROI on a corner of the mould plate, so a manual cavity
// capture reads OK on the empty mould and NG on the mould with a part left in it. Writes PARAM.db from the factory copy in paraGroup/default.
// Usage: makesimulateddemo WORKING_FOLDER
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include "core/params/camerarecordtable.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"

namespace {
constexpr int Cavity = 1;

// The cavities of the two simulated moulds (see the simulated pictures).
const QRect CavityArea[2] = {QRect(300, 270, 1320, 540), QRect(460, 160, 1000, 760)};
// The positioning target of both moulds: the plate's top-left corner with its guide pin, which no part
// covers. Without one the locator takes its default region (the lower right three quarters of the
// frame), where a part left in a cavity inverts the cavity's edges; the edge model then agrees better
// 231 px higher up (score 0.317 there against 0.287 in place at the coarsest level of camera 1's
// "part left" picture) and moves the frame onto the cavity edges.
const QRect PositioningTarget(80, 40, 240, 240);

bool AddDemoRoi(QSqlQuery query, int camera)
{
    CammerSingleton record(camera);
    for (int d = 0; d < MaxPositions; ++d)
        record.roiLists.append(QList<ROIInterface *>());
    const QRect r = CavityArea[camera];
    auto *shape = new ClustomRect;
    shape->setRect(r.x(), r.y(), r.width(), r.height());
    record.roiLists[Cavity].append(shape);
    const int slot = RoiSlot(Cavity, 0);
    record.roiCount[Cavity] = 1;
    record.funcCode[slot] = FuncCode::Defect;
    record.shapeKind[slot] = 1;
    record.minWH[slot] = 3;
    record.sensitivity[slot] = 40;
    record.area[slot] = 100;

    auto *target = new ClustomRect;
    target->setRect(PositioningTarget.x(), PositioningTarget.y(), PositioningTarget.width(),
                    PositioningTarget.height());
    record.roiLists[Cavity].append(target);
    const int targetSlot = RoiSlot(Cavity, 1);
    record.roiCount[Cavity] = 2;
    record.funcCode[targetSlot] = FuncCode::Positioning;
    record.shapeKind[targetSlot] = 1;
    record.minWH[targetSlot] = 5;
    return EnsureCameraRecordTable(query, camera) && record.SaveToDB(query);
}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WORKING_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir work(QString::fromLocal8Bit(argv[1]));
    for (int camera = 0; camera < 2; ++camera) {
        const QString from = work.filePath(QStringLiteral("cammer%1/template0.bmp").arg(10 * camera + 15));
        const QString folder = work.filePath(QStringLiteral("cammer%1%2").arg(camera + 1).arg(Cavity + 1));
        const QString to = folder + QStringLiteral("/template0.bmp");
        QDir().mkpath(folder);
        QFile::remove(to);
        if (!QFile::copy(from, to)) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
            return 1;
        }
    }
    const QString param = work.filePath(QStringLiteral("PARAM.db"));
    QFile::remove(param);
    if (!QFile::copy(work.filePath(QStringLiteral("paraGroup/default/PARAM.db")), param)) {
        std::fprintf(stderr, "cannot copy the factory PARAM.db into %s\n", qPrintable(param));
        return 1;
    }
    QFile::setPermissions(param, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(param);
        ok = db.open() && AddDemoRoi(QSqlQuery(db), 0) && AddDemoRoi(QSqlQuery(db), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    if (!ok) {
        std::fprintf(stderr, "cannot write the demonstration ROIs into %s\n", qPrintable(param));
        return 1;
    }
    return 0;
}

// Build-time tool: writes the factory parameter set (PARAM.db with table sysparam and the empty camera
// tables cammer0..cammer7, SN.db with table sysparam) into the folder given as its argument, from the
// record's constructor defaults, so the set always matches the code.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include "core/params/camerarecordtable.h"
#include "core/params/sysparam.h"
#include "vision/record/cammersingleton.h"

namespace {
bool Write(const QString &path, bool serial)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("factory"));
        db.setDatabaseName(temporary);
        if (db.open())
            ok = serial ? SysParam::CreateSerialTable(QSqlQuery(db)) : SysParam::CreateParamTable(QSqlQuery(db), SysParam());
        // PARAM.db also carries the empty detection-record table of every camera slot.
        for (int c = 0; ok && !serial && c < MaxCameras; ++c)
            ok = EnsureCameraRecordTable(QSqlQuery(db), c);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("factory"));
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(temporary));
        return false;
    }
    QFile::remove(path);
    return QFile::rename(temporary, path);
}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    const bool ok = Write(folder.filePath(QStringLiteral("PARAM.db")), false)
                    && Write(folder.filePath(QStringLiteral("SN.db")), true);
    return ok ? 0 : 1;
}

// The per-camera detection-record tables of PARAM.db.
#include "core/params/camerarecordtable.h"

#include <QSqlError>
#include <QtDebug>

QString CameraRecordTableName(int camera)
{
    return QString("cammer%1").arg(camera);
}

bool EnsureCameraRecordTable(QSqlQuery query, int camera)
{
    const QString table = CameraRecordTableName(camera);
    if (query.exec(QString("CREATE TABLE IF NOT EXISTS \"%1\" (name TEXT, value TEXT)").arg(table)))
        return true;
    qWarning().noquote() << QString("cannot create table %1: %2").arg(table, query.lastError().text());
    return false;
}

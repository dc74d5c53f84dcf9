// The per-camera tables "cammer<n>" of PARAM.db that hold the detection records: their names and their
// creation, kept with the parameter store that owns the file.
#pragma once

#include <QSqlQuery>
#include <QString>

// "cammer<camera>".
QString CameraRecordTableName(int camera);

// Creates the table of `camera` when it is missing; false (with a WARNING) when that fails.
bool EnsureCameraRecordTable(QSqlQuery query, int camera);

// Builds and reads table sysparam files for tests (PARAM.db and SN.db shapes), outside the code under test.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

using SysparamRows = QList<QPair<QString, QString>>;

// Creates `file` with table sysparam holding `rows` (replacing any file of that name).
bool WriteSysparamFile(const QString &file, const SysparamRows &rows);

// All rows of table sysparam in `file` (empty when it cannot be read).
QMap<QString, QString> ReadSysparamFile(const QString &file);

// The files of a data export: the result rows of a range, camera and position as results.csv and their
// temperature entries as temperatures.csv, read straight from the day files. The exporter program runs it.
#pragma once

#include <QDate>
#include <QString>

#include "results/resultfilter.h"

namespace ResultCsvExport {
// Writes both files into `folder` (created when missing). With `onlyDescription` set only the rows whose
// description equals `description` (the regular recordings). False with `error` when a file cannot be
// written or a day file cannot be read; what could be read is written all the same.
bool Write(const ResultFilter &filter, const QDate &today, const QString &folder, bool onlyDescription,
           const QString &description, QString *error);
}  // namespace ResultCsvExport

// Result databases written directly for the readers: a day file (or today's ResStatistics.db) with the given
// cycles, one res_report row per camera and position of each cycle.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "results/resultrecord.h"

namespace ResultDayFiles {
// A cycle of camera `camera`, position `detect`: one ROI entry per verdict (1 OK, 0 NG); a temperature
// entry (function code 9) carries `temperature`.
ResultRecord Cycle(const QDateTime &roundStart, int camera, int detect, const QList<int> &verdicts,
                   int temperature = 0);

// Creates `file` with both tables and inserts the records in one transaction; false on any failure.
bool Write(const QString &file, const QList<ResultRecord> &records);
}  // namespace ResultDayFiles

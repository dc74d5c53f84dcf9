// The day a calendar keeps when its shown month changes: the remembered day of month, limited to the
// days of the new month (31 January to February gives 28 or 29 February).
#pragma once

#include <QDate>

class MonthDayClamp
{
public:
    // The date in `year`/`month` with the day of `remembered` (day 1 when it is not valid).
    static QDate Apply(const QDate &remembered, int year, int month);
};

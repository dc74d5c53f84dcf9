// Month change of the calendar, a plain rule so it is tested without a calendar widget.
#include "widgets/monthdayclamp.h"

#include <algorithm>

QDate MonthDayClamp::Apply(const QDate &remembered, int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    const int day = remembered.isValid() ? remembered.day() : 1;
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

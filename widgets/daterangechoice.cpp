// Range picker decisions, kept apart from the dialog so they are tested without a screen.
#include "widgets/daterangechoice.h"

namespace {
QDateTime Compose(const QDate &date, const QTime &time, const QTime &wholeDay)
{
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, time.isValid() ? time : wholeDay);
}
}  // namespace

DateRangeChoice::Range DateRangeChoice::Decide(const QDate &startDate, const QTime &startTime, const QDate &endDate,
                                               const QTime &endTime, const QDateTime &now)
{
    Range range;
    range.start = Compose(startDate, startTime, DayStart());
    range.end = Compose(endDate, endTime, DayEnd());
    if (!range.end.isValid())
        range.end = now;
    if (!range.start.isValid())
        range.start = now.addDays(-1);
    range.askAgain = !(range.start < range.end);
    return range;
}

DateRangeChoice::Range DateRangeChoice::LastDay(const QDateTime &now)
{
    Range range;
    range.start = now.addDays(-1);
    range.end = now;
    return range;
}

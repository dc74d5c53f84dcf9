// What the range picker's confirm makes of the chosen dates and times: a range, or the question when
// the start is not before the end; an open side falls back to the last 24 hours.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

class DateRangeChoice
{
public:
    struct Range
    {
        QDateTime start;
        QDateTime end;
        // The start is not earlier than the end: the operator is asked whether to choose again.
        bool askAgain = false;
    };

    // A valid date without a time means the whole day: its start from midnight, its end to the end of
    // the day (23:59:59.999); a side without a valid date falls back to now (end) or now minus one day
    // (start).
    static Range Decide(const QDate &startDate, const QTime &startTime, const QDate &endDate, const QTime &endTime,
                        const QDateTime &now);
    // Where a day without a time starts and ends.
    static QTime DayStart() { return QTime(0, 0); }
    static QTime DayEnd() { return QTime(23, 59, 59, 999); }
    // The range used when the operator declines to choose again: the last 24 hours.
    static Range LastDay(const QDateTime &now);
};

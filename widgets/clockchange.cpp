// The one road by which the kit sets the system clock.
#include "widgets/clockchange.h"

#include <QDebug>

#include "platform/osactions.h"

ClockChange::Outcome ClockChange::Apply(const QDateTime &time)
{
    OsActions *os = OsActions::instance();
    const bool logOnly = os->logOnly();
    const bool set = os->SetClock(time);
    if (logOnly)
        return LoggedOnly;
    if (!set) {
        qWarning().noquote() << "system clock not set to" << time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return Failed;
    }
    return Set;
}

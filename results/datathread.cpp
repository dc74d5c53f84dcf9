// The result reader thread.
#include "results/datathread.h"

#include <QFileInfo>

ResultReadOutput dataThread::Read(const ResultReadRequest &request, const ResultSearch::StopCheck &stop)
{
    ResultReadOutput output;
    if (request.chartMode == 2)
        output.temperaturesRead = ResultSearch::ReadTemperatures(request.filter, request.today, output.series, stop,
                                                                 &output.unreadable);
    if (request.resultReadRequested == 1 && !(stop && stop())) {
        QStringList unreadable;
        output.resultsRead =
            ResultSearch::CountResults(request.filter, request.today, output.buckets, stop, &unreadable);
        // Both parts walk the same files: each damaged one is named once.
        for (const QString &file : unreadable)
            if (!output.unreadable.contains(file))
                output.unreadable.append(file);
    }
    for (const QString &file : output.unreadable) {
        // "<date>.db" or "<date>_N.db"; today's file carries no date.
        QDate day = QDate::fromString(QFileInfo(file).completeBaseName().left(10), QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            day = request.today;
        const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
        if (!output.unreadableDays.contains(text))
            output.unreadableDays.append(text);
    }
    return output;
}

void dataThread::run()
{
    if (readHook_)
        readHook_();
    output_ = Read(request_, [this] { return isInterruptionRequested(); });
}

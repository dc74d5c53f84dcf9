// The result reader thread.
#include "results/datathread.h"

ResultReadOutput dataThread::Read(const ResultReadRequest &request, const ResultSearch::StopCheck &stop)
{
    ResultReadOutput output;
    if (request.chartMode == 2)
        output.temperaturesRead =
            ResultSearch::ReadTemperatures(request.filter, request.today, output.series, stop);
    if (request.resultReadRequested == 1 && !(stop && stop())) {
        output.resultsRead = ResultSearch::ReadResults(request.filter, request.today, output.roiResults, stop);
        if (output.resultsRead) {
            output.buckets.BuildRangeBuckets(request.filter);
            output.buckets.CountCyclesPerBucket(request.filter, output.roiResults);
        }
    }
    return output;
}

void dataThread::run()
{
    if (readHook_)
        readHook_();
    output_ = Read(request_, [this] { return isInterruptionRequested(); });
}

// Result hand-over to the result store.
#include "vision/engine/resulthandoff.h"

#include "results/resultrecord.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/detectionoutcome.h"

void ResultHandOff::Hand(const DetectionOutcome &outcome)
{
    TemperatureChartData *store = TemperatureChartData::instance();
    // Camera index, cycle start and description stay those the cycle set on the current record.
    ResultRecord record = store->CurrentResult();
    record.detect = outcome.position;
    record.detectStart = outcome.detectTime;
    record.roiDetails = outcome.details;
    record.roiResults = outcome.results;
    record.result = outcome.verdict ? 1 : 0;
    store->SetCurrentResult(record);
    store->AppendTemperatureSamples();
    store->InsertResult();
}

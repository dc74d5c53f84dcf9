// Result hand-over to the result store.
#include "vision/resulthandoff.h"

#include <QDebug>

#include "vision/detectionoutcome.h"

void ResultHandOff::Hand(const DetectionOutcome &outcome)
{
    qInfo("camera %d position %d: result %d with %d ROIs", outcome.camera, outcome.position, outcome.verdict ? 1 : 0,
          static_cast<int>(outcome.results.size()));
}

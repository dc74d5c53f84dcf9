// One loss and return of the simulated GigE Vision camera under a running event loop, as the camera
// view meets it: the watchdog ticks once a second and takes the camera's loss notice queued, while a
// 10 ms pulse measures the event loop's longest pause. The loss test and the frame benchmark run it.
#pragma once

#include <QString>
#include <QtGlobal>

struct GigeLossFigures
{
    bool opened = false;     // the camera opened and grabbed before the loss
    qint64 lossMs = -1;      // from the camera's death to the loss line; -1: never
    qint64 reconnectMs = -1; // from its return to the reconnect; -1: never
    qint64 longestPauseMs = 0;  // of the event loop, from the death to the reconnect
    qint64 longestTickMs = 0;   // the longest watchdog call (tick or loss notice)
    int lossLines = 0;          // operator-log loss lines
    QString lossLine;           // the first of them
};

// Runs it: the camera grabs for a moment, dies, is away for `awayMs`, comes back. Waits at most
// `waitMs` for the loss and as long again for the reconnect. Needs a QCoreApplication and the
// simulator lock; the working folder's settings must point discovery at 127.0.0.1.
GigeLossFigures RunGigeLoss(int awayMs, int waitMs);

// What one evaluation of a position leaves to be handed on after the image work: the operator-log
// errors, the measured temperatures and the result lists, kept apart so that the image work of several
// cameras can run at once while these side effects still happen in camera order in the GUI thread.
#pragma once

#include <QDateTime>
#include <QList>

struct DetectionOutcome
{
    int camera = 0;
    int position = 0;
    // A result is handed to the result store: the camera is enabled and some ROI was measured.
    bool handOn = false;
    QDateTime detectTime;
    // Error codes -1, -2, -3 of the ROIs that could not be measured, in ROI order.
    QList<int> errorCodes;
    // Temperatures of the temperature-alarm ROIs, in the order measured.
    QList<int> temperatures;
    // One detail list and one result (1 OK, 0 NG) per measured ROI.
    QList<QList<int>> details;
    QList<int> results;
    bool verdict = true;
};

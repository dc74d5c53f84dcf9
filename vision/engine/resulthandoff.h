// Hands the result of one evaluated position to the result store: the store's current record, completed
// with the position, the detection time, the ROI lists and the verdict, becomes the current record, its
// temperature samples are appended and it is queued as one res_report row.
#pragma once

struct DetectionOutcome;

class ResultHandOff
{
public:
    static void Hand(const DetectionOutcome &outcome);
};

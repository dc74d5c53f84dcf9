// The operator-log lines of an ROI save: one line per added, deleted or changed ROI of a camera, in the
// current language, found by comparing the camera's live record (before) with its working record (after).
#pragma once

#include <QString>
#include <QStringList>

class CammerSingleton;

class RoiChangeLog
{
public:
    struct Result
    {
        QStringList lines;
        // Positioning or angle-correction ROIs came or went (or a kept ROI is or was positioning):
        // register and locator must be prepared again.
        bool geometry = false;
    };

    // The lines of camera `camera` for positions 0 .. positions - 1, in position and ROI order.
    static Result Compare(const CammerSingleton &live, const CammerSingleton &work, int camera, int positions,
                          int ioMode);

    // The pieces, each in the current language.
    static QString Head(int camera, int position, int ioMode);
    static QString PositionName(int position, int ioMode);
    static QString FunctionName(int code);
    static QString FunctionDescription(int code, int a, int b, int c);
    // The parameter part of a changed ROI by its new function; `differs` tells whether a compared value
    // changed (functions without compared values never differ).
    static QString ParameterPart(int code, int oldA, int oldB, int oldC, int a, int b, int c, bool &differs);
};

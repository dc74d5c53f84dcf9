// Where the camera panels go: from the cameras' enable switches to rows of panels in camera order, and
// whether each panel's report form sits beside or below its view. Kept apart from the widgets so the
// grid for one to eight cameras, with any of them disabled, is decided and tested without a screen.
#pragma once

#include <QVector>

class CameraGridLayout
{
public:
    // Panels per row for n enabled panels: n up to 3, floor(sqrt n) for 4..6, ceil(sqrt n) from 7.
    static int PanelsPerRow(int enabled);
    // The report form goes beside the view for one panel and from four panels on.
    static bool ReportBeside(int enabled);
    // Camera indices of the enabled panels, row by row, in camera order; no rows without an enabled one.
    static QVector<QVector<int>> Rows(const QVector<bool> &enabled);
};

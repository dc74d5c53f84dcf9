// Camera grid rule.
#include "vision/view/cameragridlayout.h"

#include <QtMath>

int CameraGridLayout::PanelsPerRow(int enabled)
{
    if (enabled <= 3)
        return enabled;
    if (enabled <= 6)
        return static_cast<int>(qFloor(qSqrt(enabled)));
    return static_cast<int>(qCeil(qSqrt(enabled)));
}

bool CameraGridLayout::ReportBeside(int enabled)
{
    return enabled == 1 || enabled >= 4;
}

QVector<QVector<int>> CameraGridLayout::Rows(const QVector<bool> &enabled)
{
    QVector<int> shown;
    for (int c = 0; c < enabled.size(); ++c) {
        if (enabled.at(c))
            shown.append(c);
    }
    QVector<QVector<int>> rows;
    const int perRow = PanelsPerRow(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        if (i % perRow == 0)
            rows.append(QVector<int>());
        rows.last().append(shown.at(i));
    }
    return rows;
}

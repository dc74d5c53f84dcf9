// ROI panel placement and captions.
#include "vision/view/roipanellayout.h"

#include "core/system/globals.h"
#include "core/system/languages.h"
#include "vision/record/funccodes.h"
#include "vision/shapes/roiinterface.h"
#include "vision/view/overlaylayout.h"

int RoiPanelLayout::PanelTop(int roiY, int roiHeight, double scaleY, bool details, int screenHeight)
{
    const int yTop = static_cast<int>(roiY * scaleY);
    const int yBottom = static_cast<int>((roiY + roiHeight) * scaleY);
    const int k = details ? 204 : 102;
    const int limit = screenHeight - 170;
    if (k + yBottom < limit)
        return yBottom + 5;
    // Above the ROI the panel ends over the ROI's label, which stands on its top edge, so the label's
    // limit and value stay readable while it is edited.
    if (yTop > k + OverlayLayout::LabelRise)
        return yTop - k - OverlayLayout::LabelRise;
    return yTop > k ? yTop - k : limit - k;
}

QVector<QPair<int, int>> RoiPanelLayout::ButtonRow(int language, int partWidth)
{
    const int w = Languages::Of(language).wideLabels ? 180 : 120;
    const int part = qBound(int(PartWidth), partWidth, int(WidestPart));
    QVector<QPair<int, int>> row = {{400, 80}, {483, 120}, {606, w}, {609 + w, 55}, {667 + w, w}, {670 + 2 * w, part}};
    for (int j = 0; j < 4; ++j)
        row.append({766 + 2 * w + (part - PartWidth) + 96 * j, 93});
    return row;
}

QStringList RoiPanelLayout::StepCaptions(int shapeKind, int handlePart)
{
    if (handlePart < 2 && shapeKind == RoiKind::Circle)
        return {QStringLiteral("+10"), QStringLiteral("+1"), QStringLiteral("-1"), QStringLiteral("-10")};
    return {QStringLiteral("Y -1"), QStringLiteral("X -1"), QStringLiteral("Y +1"), QStringLiteral("X +1")};
}

QString RoiPanelLayout::PartCaption(int shapeKind, int handlePart)
{
    if (shapeKind == RoiKind::Rectangle)
        return TextRow(handlePart == 1 ? 29 : 30);
    if (shapeKind == RoiKind::Circle) {
        if (handlePart == 1)
            return TextRow(26);
        if (handlePart == 2)
            return TextRow(27);
        return TextRow(28);
    }
    return TextRow(31).arg(handlePart + 1);
}

QStringList RoiPanelLayout::PartCaptions(int shapeKind, int handleCount)
{
    if (shapeKind == RoiKind::Rectangle)
        return {PartCaption(shapeKind, 0), PartCaption(shapeKind, 1)};
    if (shapeKind == RoiKind::Circle)
        return {PartCaption(shapeKind, 0), PartCaption(shapeKind, 1), PartCaption(shapeKind, 2)};
    return {PartCaption(shapeKind, qMax(0, handleCount - 1))};
}

QString RoiPanelLayout::MoveModeCaption(int moveMode)
{
    switch (moveMode) {
    case 1: return TextRow(32);
    case 2: return TextRow(34);
    default: return TextRow(12);
    }
}

bool RoiPanelLayout::FuncButtonShown(const SysParam &param, bool thermalOrSimulated)
{
    return OfferedFuncCount(param, thermalOrSimulated) >= 1;
}

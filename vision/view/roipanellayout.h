// Where the ROI move/size panel goes and what its buttons say: the vertical place next to the selected
// ROI, the button row's x positions, the step and part captions and which controls a code shows. Plain
// rules of the panel, tested without a view.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class SysParam;

class RoiPanelLayout
{
public:
    // Top of the panel for an ROI whose bounding rectangle spans image rows y .. y + height, on a view
    // of vertical scale `scaleY`, with details shown (three sliders) or not, on a screen `screenHeight`
    // high: below the ROI when it fits above screenHeight - 170, else above it and its label, else
    // pinned.
    static int PanelTop(int roiY, int roiHeight, double scaleY, bool details, int screenHeight);
    // x and width of the controls of the button row, in order: function label, function button,
    // parameter switch, output choice, next-ROI button, part button, four step buttons. The parameter
    // switch and next-ROI buttons are 180 wide in Japanese (language 3), else 120; the part button is
    // `partWidth` wide (PartWidth at least) and the step buttons follow it.
    static QVector<QPair<int, int>> ButtonRow(int language, int partWidth = PartWidth);
    static constexpr int PartWidth = 93;
    // The part button grows to take its longest caption on one line, up to this.
    static constexpr int WidestPart = 240;
    // Every caption the part button shows for a shape of the kind with `handleCount` parts (a polygon's
    // only for its last vertex, the longest number).
    static QStringList PartCaptions(int shapeKind, int handleCount);
    // Step button captions: the radius steps for the radius parts of a circle, else the pixel nudges.
    static QStringList StepCaptions(int shapeKind, int handlePart);
    // Caption of the part button for the shape kind and part.
    static QString PartCaption(int shapeKind, int handlePart);
    // Move-mode button caption for the mode now in force (it names what the next press does).
    static QString MoveModeCaption(int moveMode);
    // The function button is offered when the record's switches offer at least one code.
    static bool FuncButtonShown(const SysParam &param, bool thermalOrSimulated);
};

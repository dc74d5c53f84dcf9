// Where and how the camera view draws its overlay: which ROIs get outlines and labels, their colours,
// label and limit texts, label places, the size squares of defect ROIs and their legend, and the image
// point of the pixel readout. Plain geometry and text, so that the painter's decisions are tested
// without a screen.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>

class SysParam;

class OverlayLayout
{
public:
    static constexpr int LabelWidth = 400;
    static constexpr int LabelHeight = 25;
    // How far a label box stands above its shape's anchor, where there is room.
    static constexpr int LabelRise = 26;
    // The line width of the selected area's outline on the template (the others are one pixel).
    static constexpr int SelectedOutlineWidth = 3;
    // Positions with more ROIs than this show labels without the limit.
    static constexpr int LongLabelRois = 10;

    // Outlines and labels are drawn in the result view, in the normal view with the live-ROI switch, on
    // the template, and in the NG view of the live image.
    static bool ShowsOutlines(int viewMode, int imageSource, bool liveRoiDisplay);
    // The NG view of the live image shows the frame the verdict was measured on (aligned and
    // positioned), so that the defect boxes lie on the part; every other view the frame as grabbed.
    static bool ShowsMeasuredFrame(int viewMode, int imageSource);
    // Dark blue in the normal view; else green for a passed ROI (or any non-temperature ROI while the
    // camera is OK), red otherwise.
    static QColor OutlineColour(int viewMode, bool overallOk, int code, bool roiOk);

    // The limit a ROI is checked against, as its label shows it.
    static QString LimitText(int code, int a, int b, int c, const SysParam &param);
    // "n: limit / value " while the position has at most 10 ROIs, else "n: value".
    static QString LabelText(int number, int roiCount, const QString &limit, int value);
    static QString LabelText(int number, int roiCount, const QString &limit, const QString &value);
    // A measured value as a label shows it: a temperature with its unit, anything else as the number.
    static QString ValueText(int code, int value);
    // The label box beside a shape's anchor (widget pixels): 10 to the right, 26 above when there is room.
    static QRect LabelRect(QPoint anchor);
    // Where the glyphs of `text` stand when drawn left-aligned and vertically centred in `labelRect`
    // with `metrics`.
    static QRect LabelGlyphs(const QRect &labelRect, const QString &text, const QFontMetrics &metrics);
    // What a label is drawn on: its glyphs with a margin, so another area's frame beneath never runs
    // through the text; above its own area's corner `anchor` it stops short of that area's frame.
    static QRect LabelPlate(const QRect &glyphs, QPoint anchor);
    static constexpr int PlateMargin = 3;
    // The plate's colour: dark and nearly opaque, so a green or red label reads over any frame and picture.
    static QColor PlateColour();
    // Where a picture of `picture` size is drawn in a view of `area` size: as large as fits with its
    // aspect ratio kept, centred, the bands beside or above and below it left empty (letterboxed).
    static QRect PictureRect(const QSize &area, const QSize &picture);

    // The filter-size square (left) and the alarm-area square (right) of a defect ROI, in widget pixels.
    struct SizeSquares
    {
        QRect filter;
        QRect area;
    };
    static SizeSquares Squares(const QRect &bounds, int a, int c, const SysParam &param, float scaleX, float scaleY);

    // One row of the template's legend (the filter-size and alarm-area colours): the caption's box and
    // its swatch, in widget pixels.
    struct LegendRow
    {
        QRect text;
        QRect swatch;
    };
    static constexpr int LegendSwatch = 25;
    // The room between a legend caption and its swatch, the same in every row and language.
    static constexpr int LegendGap = 8;
    // The row whose swatch's top is `top` on a view `viewWidth` wide: the caption from x 10, vertically
    // centred on its swatch and as high as the font, as wide as it is in `metrics` up to a quarter of the
    // view (150 at least; a caption longer still is drawn smaller in that room), its swatch right after it.
    static LegendRow Legend(const QString &caption, int top, const QFontMetrics &metrics, int viewWidth);

    // The image point of the pixel readout: the single camera shown fills the shared screen, so the
    // mapping uses the shared screen size. Truncated towards zero; may lie outside the image.
    static QPoint ReadoutPoint(int x, int y, double zoomFactor, double offsetX, double offsetY, int imageWidth,
                               int imageHeight, int screenWidth, int screenHeight);
};

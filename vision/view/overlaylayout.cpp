// Overlay geometry and texts of the camera view.
#include "vision/view/overlaylayout.h"

#include <cmath>

#include "core/params/sysparam.h"
#include "vision/cameraviewcontext.h"
#include "vision/record/funccodes.h"
#include "widgets/stylehelpers.h"

bool OverlayLayout::ShowsOutlines(int viewMode, int imageSource, bool liveRoiDisplay)
{
    return viewMode == CameraViewContext::ResultView ||
           (viewMode == CameraViewContext::NormalView && liveRoiDisplay) ||
           imageSource == CameraViewContext::TemplateSource ||
           (viewMode == CameraViewContext::NgView && imageSource == CameraViewContext::LiveSource);
}

bool OverlayLayout::ShowsMeasuredFrame(int viewMode, int imageSource)
{
    return viewMode == CameraViewContext::NgView && imageSource == CameraViewContext::LiveSource;
}

QColor OverlayLayout::OutlineColour(int viewMode, bool overallOk, int code, bool roiOk)
{
    if (viewMode == CameraViewContext::NormalView)
        return QColor(Qt::darkBlue);
    return ((overallOk && code != FuncCode::Temperature) || roiOk) ? QColor(Qt::green) : QColor(Qt::red);
}

QString OverlayLayout::LimitText(int code, int a, int b, int c, const SysParam &param)
{
    Q_UNUSED(a);
    if (param.slot[Slot::ShowDetails] == 0 && code == FuncCode::Defect)
        return QString::number(param.slot[Slot::DefectAlarmArea]);
    switch (code) {
    case FuncCode::Similarity:
        return QString::number(b);
    case FuncCode::Spot:
        return QStringLiteral("%1--%2").arg(b).arg(c);
    case FuncCode::Temperature:
        return QStringLiteral("%1--%2").arg(LowHalfSigned(b)).arg(LowHalfSigned(c));
    default:
        return QString::number(c);
    }
}

QString OverlayLayout::LabelText(int number, int roiCount, const QString &limit, int value)
{
    return LabelText(number, roiCount, limit, QString::number(value));
}

QString OverlayLayout::LabelText(int number, int roiCount, const QString &limit, const QString &value)
{
    if (roiCount <= LongLabelRois)
        return QStringLiteral("%1: %2 / %3 ").arg(QString::number(number), limit, value);
    return QStringLiteral("%1: %2").arg(QString::number(number), value);
}

QString OverlayLayout::ValueText(int code, int value)
{
    if (code == FuncCode::Temperature)
        return QString::number(value) + QStringLiteral("°C");
    return QString::number(value);
}

QRect OverlayLayout::LabelRect(QPoint anchor)
{
    const int y = anchor.y() > LabelRise ? anchor.y() - LabelRise : anchor.y();
    return QRect(anchor.x() + 10, y, LabelWidth, LabelHeight);
}

QRect OverlayLayout::LabelGlyphs(const QRect &labelRect, const QString &text, const QFontMetrics &metrics)
{
    // The line stands centred in the box, the glyphs on its baseline.
    const int baseline = labelRect.top() + (labelRect.height() - metrics.height()) / 2 + metrics.ascent();
    return metrics.tightBoundingRect(text).translated(labelRect.left(), baseline);
}

QRect OverlayLayout::LabelPlate(const QRect &glyphs, QPoint anchor)
{
    QRect plate = glyphs.adjusted(-PlateMargin, -PlateMargin, PlateMargin, PlateMargin);
    if (glyphs.top() < anchor.y() && plate.bottom() >= anchor.y())
        plate.setBottom(anchor.y() - 1);
    return plate;
}

QColor OverlayLayout::PlateColour()
{
    return CaptionPlateColour();
}

QRect OverlayLayout::PictureRect(const QSize &area, const QSize &picture)
{
    if (picture.isEmpty() || area.isEmpty())
        return QRect(QPoint(0, 0), area);
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

OverlayLayout::SizeSquares OverlayLayout::Squares(const QRect &bounds, int a, int c, const SysParam &param,
                                                  float scaleX, float scaleY)
{
    int filter, side;
    if (param.slot[Slot::ShowDetails] != 0) {
        filter = a;
        side = static_cast<int>(std::sqrt(static_cast<double>(c)));
    } else {
        filter = param.slot[Slot::FilterSize];
        side = static_cast<int>(std::sqrt(static_cast<double>(param.slot[Slot::DefectAlarmArea])));
    }
    const int x = bounds.x(), y = bounds.y(), right = bounds.right(), bottom = bounds.bottom();
    const int cy = static_cast<int>(((bottom + y) / 2) * scaleY);
    const int leftX = static_cast<int>(((right + x) / 2 - (right - x) / 4) * scaleX);
    const int rightX = static_cast<int>(((right + x) / 2 + (right - x) / 4) * scaleX);
    SizeSquares squares;
    squares.filter = QRect(leftX - filter / 2, cy - filter / 2, filter, filter);
    squares.area = QRect(rightX - side / 2, cy - side / 2, side, side);
    return squares;
}

OverlayLayout::LegendRow OverlayLayout::Legend(const QString &caption, int top, const QFontMetrics &metrics,
                                               int viewWidth)
{
    // Two pixels over the advance, so the style finds the caption fits its box as given.
    const int room = qMin(metrics.horizontalAdvance(caption) + 2, qMax(150, viewWidth / 4));
    const int height = metrics.height();
    LegendRow row;
    row.text = QRect(10, top + (LegendSwatch - height) / 2, room, height);
    row.swatch = QRect(10 + room + LegendGap, top, LegendSwatch, LegendSwatch);
    return row;
}

QPoint OverlayLayout::ReadoutPoint(int x, int y, double zoomFactor, double offsetX, double offsetY, int imageWidth,
                                   int imageHeight, int screenWidth, int screenHeight)
{
    const double ix = (x - offsetX) * imageWidth / (screenWidth * zoomFactor);
    const double iy = (y - offsetY) * imageHeight / (screenHeight * zoomFactor);
    return QPoint(static_cast<int>(ix), static_cast<int>(iy));
}

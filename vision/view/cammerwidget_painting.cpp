// The camera view: painting the frame, the overlay with its ROIs and legend, and the pixel readout.
#include "vision/view/cammerwidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QVector>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"
#include "vision/stationcontext.h"
#include "vision/record/funccodes.h"
#include "vision/view/overlaylayout.h"
#include "vision/view/overlaypixels.h"
#include "vision/shapes/roiinterface.h"
#include "widgets/kitglobals.h"

// Paints the camera picture with its ROIs, labels and legend, and reports the pixel under the
// cursor. paintEvent picks the image source: recorded pictures are just drawn, while the template
// and live sources go through PaintOverlay. There the frame is converted into
// station.displayBuffer, coloured with highlights, drawn through displayImage and overlaid with
// outlines and the shape being drawn. EnterPicture has to run before ApplyZoom, because pan and
// zoom count from the picture's corner.
void CammerWidget::ApplyZoom(QPainter &painter) const
{
    painter.translate(context_->ZoomOffsetX(), context_->ZoomOffsetY());
    painter.scale(context_->ZoomFactor(), context_->ZoomFactor());
}

// The clip is set while the painter still works in widget coordinates; after the translate,
// pictureRect would be shifted a second time. Callers wrap this in save and restore, which also
// lifts the clip.
void CammerWidget::EnterPicture(QPainter &painter) const
{
    painter.setClipRect(pictureRect);
    painter.translate(pictureRect.topLeft());
}

void CammerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bands the letterboxed picture leaves.
    if (pictureRect != rect())
        painter.fillRect(rect(), Qt::black);
    // Starts at zero because EnterPicture has already moved the painter to the picture's corner.
    const QRect picture(QPoint(0, 0), pictureRect.size());
    const int source = context_->ImageSource();
    switch (source) {
    case CameraViewContext::RecentNgSource:
        // Refilled at each paint, since PaintOverlay writes highlights into the same buffer and
        // they must not show up here.
        OverlayPixels::ConvertForDisplay(station.shownFrame, station.displayBuffer);
        painter.save();
        EnterPicture(painter);
        ApplyZoom(painter);
        painter.drawImage(picture, displayImage);
        painter.restore();
        break;
    case CameraViewContext::OkRecordSource:
    case CameraViewContext::NgRecordSource: {
        const QImage record = context_->RecordImage();
        // A null record leaves the picture area without an image; the black bands are already
        // drawn.
        if (record.isNull())
            break;
        painter.save();
        EnterPicture(painter);
        ApplyZoom(painter);
        painter.drawImage(picture, record);
        painter.restore();
        break;
    }
    case CameraViewContext::TemplateSource:
    case CameraViewContext::LiveSource:
        PaintOverlay(painter);
        break;
    default:
        break;
    }
}

void CammerWidget::PaintOverlay(QPainter &painter)
{
    const int source = context_->ImageSource();
    const int viewMode = context_->ViewMode();
    const bool templateSource = source == CameraViewContext::TemplateSource;
    const CammerSingleton &record = templateSource ? station.workRecord : station.liveRecord;
    // The template shows the position open in the editor, the live view the one the plant is at.
    // Either may lie outside the lists, and then the frame is drawn without areas.
    const int m = templateSource ? context_->EditorPosition() : station.PlantContext()->CurrentPosition();
    // A named empty list, so the reference below has something to bind to that lives until the
    // function ends, and no list is copied.
    const QList<ROIInterface *> noRois;
    const QList<ROIInterface *> &rois = (m >= 0 && m < record.roiLists.size()) ? record.roiLists[m] : noRois;

    painter.save();
    EnterPicture(painter);
    // Pan and zoom apply to the selected camera; other views show the whole picture.
    if (IsSelectedCamera())
        ApplyZoom(painter);
    QFont font(QStringLiteral("SimHei"));
    font.setWeight(50);
    painter.setFont(font);
    // The positioned frame is shown if its size and type match the shown frame. If they differ, as
    // with one that is still empty, the shown frame is used.
    const bool measured = OverlayLayout::ShowsMeasuredFrame(viewMode, source) &&
                          station.positionedFrame.size == station.shownFrame.size && station.positionedFrame.type() == station.shownFrame.type();
    OverlayPixels::ConvertForDisplay(measured ? station.positionedFrame : station.shownFrame, station.displayBuffer);

    // TimerShowAlarm flips blinkState between 0 and 1, so the failed areas are coloured in every
    // other phase and appear to blink.
    if (viewMode == CameraViewContext::NgView && source == CameraViewContext::LiveSource && station.blinkState == 1) {
        for (int i = 0; i < rois.size(); ++i)
            if (!station.roiOk[RoiSlot(m, i)])
                OverlayPixels::Highlight(station.displayBuffer, station.defectOverlay, *rois[i], OverlayPixels::DefectColour);
    }
    if (templateSource && m >= 0 && m < station.positions) {
        // A mask being edited takes precedence over the stored ignore mask, unless it is missing
        // for this position or empty.
        for (ROIInterface *shape : rois)
            OverlayPixels::Highlight(station.displayBuffer,
                                     m < static_cast<int>(station.editIgnoreMask.size()) && !station.editIgnoreMask[m].empty()
                                         ? station.editIgnoreMask[m]
                                         : station.ignoreMask[m],
                                     *shape, OverlayPixels::MarkColour);
    }
    // PlaceMovePanel clears previewShown, so this colouring ends when the panel is next placed.
    if (station.previewShown && selectedRoi >= 0 && selectedRoi < rois.size())
        OverlayPixels::Highlight(station.displayBuffer, station.defectOverlay, *rois[selectedRoi], OverlayPixels::MarkColour);

    // The highlights are written into displayBuffer and have to be finished before this draw; the
    // outlines painted afterwards lie on top of the picture.
    painter.drawImage(QRect(QPoint(0, 0), pictureRect.size()), displayImage);

    if (OverlayLayout::ShowsOutlines(viewMode, source, SysParamLive->slot[Slot::LiveRoiDisplay] != 0))
        PaintRois(painter, record, m, source);
    if (editState == 1)
        PaintDrawing(painter);
    painter.restore();

    // After the restore the clip, zoom and SimHei font are gone, so the legend keeps its place in
    // the widget whatever the zoom.
    if (templateSource)
        PaintLegend(painter);
}

void CammerWidget::PaintRois(QPainter &painter, const CammerSingleton &record, int m, int source)
{
    if (m < 0 || m >= record.roiLists.size())
        return;
    const SysParam &param = *SysParamLive;
    const int viewMode = context_->ViewMode();
    const bool templateSource = source == CameraViewContext::TemplateSource;
    const QList<ROIInterface *> &rois = record.roiLists[m];
    const bool anySelected = selectedRoi >= 0 && selectedRoi < rois.size();
    QFont font = painter.font();
    font.setPixelSize(30);
    painter.setFont(font);
    // The labels go on after every frame, each on a plate of its own, so no other area's frame or
    // square runs through one.
    struct Label
    {
        QRect rect;
        QPoint anchor;
        QString text;
        QColor colour;
    };
    QVector<Label> labels;
    for (int i = 0; i < rois.size(); ++i) {
        const int slot = RoiSlot(m, i);
        const int code = record.funcCode[slot];
        ROIInterface *shape = rois[i];
        // Positioning areas are left out of the live view, but the index still counts them, so the
        // other labels keep their numbers: without area 2, area 3 is still labelled 3.
        if (source == CameraViewContext::LiveSource && code == FuncCode::Positioning)
            continue;
        // Every area stays drawn while one is selected, the selected one in a wider line.
        const bool highlighted = templateSource && anySelected && i == selectedRoi;
        QPen outline(OverlayLayout::OutlineColour(viewMode, station.overallOk, code, station.roiOk[slot]));
        if (highlighted)
            outline.setWidth(OverlayLayout::SelectedOutlineWidth);
        painter.setPen(outline);
        shape->DrawScaled(&painter, scaleX, scaleY);
        painter.setPen(outline.color());

        const QPoint topLeft = shape->TopLeft();
        // In picture pixels, cut to whole numbers: x 101 at a scale of 0.5 gives 50. The zoom is
        // left to the painter's transform.
        const QPoint anchor(static_cast<int>(topLeft.x() * scaleX), static_cast<int>(topLeft.y() * scaleY));
        const QString limit =
            OverlayLayout::LimitText(code, record.minWH[slot], record.sensitivity[slot], record.area[slot], param);
        const QString label =
            OverlayLayout::LabelText(i + 1, rois.size(), limit, OverlayLayout::ValueText(code, station.roiValue[slot]));
        // Each label by its own area, the selected one's too.
        labels.append({OverlayLayout::LabelRect(anchor), anchor, label, outline.color()});

        // The two squares show the filter and area limits of a defect area at picture scale. With
        // a selection they appear at the selected area alone, otherwise at each defect area.
        if (templateSource && code == FuncCode::Defect && (!anySelected || i == selectedRoi)) {
            const OverlayLayout::SizeSquares squares =
                OverlayLayout::Squares(*shape, record.minWH[slot], record.area[slot], param, scaleX, scaleY);
            const QPen pen = painter.pen();
            painter.setPen(QColor(Qt::blue));
            painter.drawRect(squares.filter);
            painter.setPen(QColor(QStringLiteral("#E9967A")));
            painter.drawRect(squares.area);
            painter.setPen(pen);
        }
    }
    // Taken after the font was set to 30 pixels, so the plates are measured with the font the
    // labels are drawn in.
    const QFontMetrics metrics(painter.font());
    for (const Label &label : labels) {
        const QRect glyphs = OverlayLayout::LabelGlyphs(label.rect, label.text, metrics);
        // The plate goes on before its text, or it would cover the label.
        painter.fillRect(OverlayLayout::LabelPlate(glyphs, label.anchor), OverlayLayout::PlateColour());
        painter.setPen(label.colour);
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
}

// Shows the unfinished shape. PaintOverlay calls this in state 1 with the picture transform still
// active, so points are scaled from image to picture pixels here and zoomed by the painter.
void CammerWidget::PaintDrawing(QPainter &painter)
{
    const int mode = context_->DrawMode();
    painter.setPen(QColor(Qt::magenta));
    if ((mode == CameraViewContext::DrawRectangle || mode == CameraViewContext::DrawCircle) && drawingShape) {
        drawingShape->DrawScaled(&painter, scaleX, scaleY);
    } else if (mode == CameraViewContext::DrawPolygon) {
        QPen pen(QColor(Qt::magenta));
        pen.setWidth(2);
        painter.setPen(pen);
        auto scaled = [this](const QPoint &p) {
            return QPoint(static_cast<int>(p.x() * scaleX), static_cast<int>(p.y() * scaleY));
        };
        // The line stays open: 4 points give 3 segments and a single point none. The circle on the
        // first point makes even one click visible.
        for (int k = 0; k + 1 < polygonCount; ++k)
            painter.drawLine(scaled(polygonPoints[k]), scaled(polygonPoints[k + 1]));
        if (polygonCount > 0) {
            painter.setPen(QColor(Qt::cyan));
            painter.drawEllipse(scaled(polygonPoints[0]), 5, 5);
        }
    }
}

void CammerWidget::PaintLegend(QPainter &painter)
{
    const int h = height();
    QFont font = painter.font();
    font.setPixelSize(30);
    painter.setFont(font);
    // The same colour as the area square in PaintRois, and blue likewise matches the filter
    // square; a change has to be made in both places or the legend no longer fits.
    const QColor area(QStringLiteral("#E9967A"));
    const QString filter = QStringLiteral("%1 :").arg(TextRow(22));
    const QString alarm = QStringLiteral("%1 :").arg(TextRow(24));
    // Each caption through the style, so one too long for its room is drawn smaller, not run under its
    // swatch.
    const QFontMetrics metrics(font);
    // The rows count from the bottom edge: a widget 480 high passes 400 and 440.
    const OverlayLayout::LegendRow rows[] = {OverlayLayout::Legend(filter, h - 80, metrics, width()),
                                             OverlayLayout::Legend(alarm, h - 40, metrics, width())};
    painter.setPen(QColor(Qt::blue));
    style()->drawItemText(&painter, rows[0].text, Qt::AlignLeft | Qt::AlignVCenter, palette(), true, filter);
    painter.fillRect(rows[0].swatch, QColor(Qt::blue));
    painter.setPen(area);
    style()->drawItemText(&painter, rows[1].text, Qt::AlignLeft | Qt::AlignVCenter, palette(), true, alarm);
    painter.fillRect(rows[1].swatch, area);
}

void CammerWidget::ShowPixelValue(int x, int y)
{
    const QPoint p = OverlayLayout::ReadoutPoint(x, y, context_->ZoomFactor(), context_->ZoomOffsetX(),
                                                 context_->ZoomOffsetY(), station.imageWidth, station.imageHeight,
                                                 ScreenWidth, ScreenHeight);
    int value = 0;
    // cv::Mat::at does not check its indices in release builds, so points beside the image must be
    // kept out. They are still reported, with the value 0.
    if (p.x() >= 0 && p.x() < station.imageWidth && p.y() >= 0 && p.y() < station.imageHeight) {
        // A four-byte pixel is read as one number without its top byte, so 0xFF102030 gives
        // 0x102030; otherwise the single byte is the value. at() takes the row first, hence y
        // before x.
        if (station.fourBytePixels)
            value = static_cast<int>(station.shownFrame.at<uint32_t>(p.y(), p.x()) & 0xFFFFFF);
        else
            value = station.shownFrame.at<uchar>(p.y(), p.x());
    }
    context_->SetCursorReadout(p.x(), p.y(), value);
}

// The camera view: construction, frame grab, painting, pixel readout and pan.
#include "vision/cammerwidget.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameratype.h"
#include "vision/cameraviewcontext.h"
#include "vision/cammeralgorithm.h"
#include "vision/funccodes.h"
#include "vision/ngpicture.h"
#include "vision/overlaylayout.h"
#include "vision/overlaypixels.h"
#include "vision/roiinterface.h"
#include "vision/templatecapture.h"
#include "vision/templatefiles.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

namespace {

const SysParam &Param()
{
    return *SysParamLive;
}

QSize ImageSize(CameraInterface *camera)
{
    int width = 0, height = 0;
    camera->GetImageSize(&width, &height);
    return QSize(width, height);
}

int TemplatesKept()
{
    return std::max(1, static_cast<int>(Param().slot[Slot::TemplatesKept]));
}
}  // namespace

CammerWidget::CammerWidget(QWidget *parent, int index, CameraInterface *cam, CameraViewContext *context)
    : QWidget(parent),
      CammerData(index, ImageSize(cam).width(), ImageSize(cam).height(), cam->IsColorMode(), DetectCount,
                 TemplatesKept()),
      CameraLink(index, cam),
      polygonPoints(8096),
      context_(context ? context : CameraViewContext::Current())
{
    // 1. Identity.
    interfaceId = camera->GetInterfaceID();
    const QByteArray key = camera->GetSerialNumber().toLatin1().left(SerialTextBytes - 1);
    std::memcpy(serialText, key.constData(), key.size());
    serialText[key.size()] = 0;
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cameraOpen = true;

    // 2. Kind.
    const int kind = camera->GetCameraKind();
    thermal = (kind & CAMERA_THERMAL) != 0;
    simulated = kind == CAMERA_SIMULATED;
    camera->SetDisplayWidget(this);

    // 3. Stored settings.
    ApplyCameraParams();

    // 4, 6, 9. The buffers were allocated zeroed with the data; the display image wraps its buffer.
    displayImage = QImage(displayBuffer.data, imageWidth, imageHeight, imageWidth * 4, QImage::Format_RGB32);

    // 7, 8. Templates, with the synthetic one where template 0 is missing.
    TemplateFiles::LoadTemplates(*this);

    // 10. Ignore masks.
    LoadIgnoreMasks();

    // 11. The live record and its ROI masks.
    liveRecord.LoadFromDB(ParameterManager::instance()->ParamQuery(), imageWidth, imageHeight, liveRoiMasks,
                          [](int textRow) { Warnbox::ShowModal(TextRow(textRow)); });

    // 12. The engine, which trains every enabled position.
    engine = std::make_unique<CammerAlgorithm>(&liveRecord, this, context_);
    engine->temperatureOf = [this](int position, int roi) { return TemperatureOf(position, roi); };
    engine->repaint = [this]() { update(); };

    // 13, 14.
    if (thermal)
        SendParamToCamera();
    if (cameraOpen) {
        grabbing = true;
        camera->StartGrabbing();
    }

    // 15. Timers.
    alarmTimer = new QTimer(this);
    connect(alarmTimer, &QTimer::timeout, this, &CammerWidget::TimerShowAlarm);
    watchdogTimer = new QTimer(this);
    connect(watchdogTimer, &QTimer::timeout, this, &CammerWidget::TimerFPS);
    watchdogTimer->start(CameraWatchdog::IntervalMs);
    moveMode = 0;
    paramHalf = false;
    show();
}

CammerWidget::~CammerWidget()
{
    delete drawingShape;
}

void CammerWidget::SendParamToCamera()
{
    SendTemperatureRegions(&liveRecord);
}

void CammerWidget::LoadIgnoreMasks()
{
    TemplateFiles::LoadIgnoreMasks(*this);
}

QString CammerWidget::FuncName(int code)
{
    return FuncReportName(code);
}

int CammerWidget::DefaultFuncCode() const
{
    return ::DefaultFuncCode(workRecord, context_->EditorPosition(), Param(), thermal || simulated);
}

bool CammerWidget::SaveIgnoreMask(int position)
{
    if (TemplateCapture::SaveIgnoreMask(*this, position))
        return true;
    Warnbox::ShowModal(QCoreApplication::translate("CammerWidget", "忽略区域文件保存失败：\n%1")
                           .arg(TemplateFiles::IgnoreMaskPath(cameraIndex, position)));
    return false;
}

bool CammerWidget::GrabFrame()
{
    const bool fresh = camera->GetFrame(rawFrame.data);
    if (fresh)
        ++frameCounter;
    grabTime = 0;
    if (Param().slot[Slot::ExternalTrigger] != 0 || context_->ImageSource() != CameraViewContext::LiveSource)
        return fresh;
    grabTime = QDateTime::currentMSecsSinceEpoch();
    std::memcpy(shownFrame.data, rawFrame.data, frameBytes);
    update();
    return fresh;
}

void CammerWidget::resizeEvent(QResizeEvent *event)
{
    screenScaleX = static_cast<float>(width()) / ScreenWidth;
    screenScaleY = static_cast<float>(height()) / ScreenHeight;
    scaleX = static_cast<float>(width()) / imageWidth;
    scaleY = static_cast<float>(height()) / imageHeight;
    QWidget::resizeEvent(event);
}

bool CammerWidget::IsSelectedCamera() const
{
    return context_->SelectedCamera() == cameraIndex;
}

void CammerWidget::ApplyZoom(QPainter &painter) const
{
    painter.translate(context_->ZoomOffsetX(), context_->ZoomOffsetY());
    painter.scale(context_->ZoomFactor(), context_->ZoomFactor());
}

void CammerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int source = context_->ImageSource();
    switch (source) {
    case CameraViewContext::RecentNgSource:
        OverlayPixels::ConvertForDisplay(shownFrame, displayBuffer);
        painter.save();
        ApplyZoom(painter);
        painter.drawImage(rect(), displayImage);
        painter.restore();
        break;
    case CameraViewContext::OkRecordSource:
    case CameraViewContext::NgRecordSource: {
        const QImage record = context_->RecordImage();
        if (record.isNull())
            break;
        painter.save();
        ApplyZoom(painter);
        painter.drawImage(rect(), record);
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
    const CammerSingleton &record = templateSource ? workRecord : liveRecord;
    const int m = templateSource ? context_->EditorPosition() : context_->CurrentPosition();
    const QList<ROIInterface *> noRois;
    const QList<ROIInterface *> &rois = (m >= 0 && m < record.roiLists.size()) ? record.roiLists[m] : noRois;

    painter.save();
    if (IsSelectedCamera())
        ApplyZoom(painter);
    QFont font(QStringLiteral("SimHei"));
    font.setWeight(50);
    painter.setFont(font);
    OverlayPixels::ConvertForDisplay(shownFrame, displayBuffer);

    if (viewMode == CameraViewContext::NgView && source == CameraViewContext::LiveSource && blinkState == 1) {
        for (int i = 0; i < rois.size(); ++i)
            if (!roiOk[RoiSlot(m, i)])
                OverlayPixels::Highlight(displayBuffer, defectOverlay, *rois[i], OverlayPixels::DefectColour);
    }
    if (templateSource && m >= 0 && m < positions) {
        for (ROIInterface *shape : rois)
            OverlayPixels::Highlight(displayBuffer, ignoreMask[m], *shape, OverlayPixels::MarkColour);
    }
    if (previewShown && selectedRoi >= 0 && selectedRoi < rois.size())
        OverlayPixels::Highlight(displayBuffer, defectOverlay, *rois[selectedRoi], OverlayPixels::MarkColour);

    painter.drawImage(rect(), displayImage);

    if (OverlayLayout::ShowsOutlines(viewMode, source, Param().slot[Slot::LiveRoiDisplay] != 0))
        PaintRois(painter, record, m, source);
    if (editState == 1)
        PaintDrawing(painter);
    painter.restore();

    if (templateSource)
        PaintLegend(painter);
}

void CammerWidget::PaintRois(QPainter &painter, const CammerSingleton &record, int m, int source)
{
    if (m < 0 || m >= record.roiLists.size())
        return;
    const SysParam &param = Param();
    const int viewMode = context_->ViewMode();
    const bool templateSource = source == CameraViewContext::TemplateSource;
    const QList<ROIInterface *> &rois = record.roiLists[m];
    const bool anySelected = selectedRoi >= 0 && selectedRoi < rois.size();
    QFont font = painter.font();
    font.setPixelSize(30);
    painter.setFont(font);
    for (int i = 0; i < rois.size(); ++i) {
        const int slot = RoiSlot(m, i);
        const int code = record.funcCode[slot];
        ROIInterface *shape = rois[i];
        if (source == CameraViewContext::LiveSource && code == FuncCode::Positioning)
            continue;
        if (templateSource && anySelected && i != selectedRoi && moveMode != 2)
            continue;
        painter.setPen(OverlayLayout::OutlineColour(viewMode, overallOk, code, roiOk[slot]));
        shape->DrawScaled(&painter, scaleX, scaleY);

        const QPoint topLeft = shape->TopLeft();
        const QPoint anchor(static_cast<int>(topLeft.x() * scaleX), static_cast<int>(topLeft.y() * scaleY));
        const QString limit =
            OverlayLayout::LimitText(code, record.minWH[slot], record.sensitivity[slot], record.area[slot], param);
        const QString label = OverlayLayout::LabelText(i + 1, rois.size(), limit, roiValue[slot]);
        QRect box;
        if (!templateSource || !anySelected)
            box = OverlayLayout::LabelRect(anchor);
        else if (i == selectedRoi)
            box = OverlayLayout::SelectedLabelRect(width());
        if (!box.isNull())
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);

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
}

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
    const QColor area(QStringLiteral("#E9967A"));
    painter.setPen(QColor(Qt::blue));
    painter.drawText(QRect(10, h - 80, 150, 25), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 :").arg(TextRow(22)));
    painter.fillRect(QRect(160, h - 80, 25, 25), QColor(Qt::blue));
    painter.setPen(area);
    painter.drawText(QRect(10, h - 40, 150, 25), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 :").arg(TextRow(24)));
    painter.fillRect(QRect(160, h - 40, 25, 25), area);
}

void CammerWidget::ShowPixelValue(int x, int y)
{
    const QPoint p = OverlayLayout::ReadoutPoint(x, y, context_->ZoomFactor(), context_->ZoomOffsetX(),
                                                 context_->ZoomOffsetY(), imageWidth, imageHeight,
                                                 ScreenWidth, ScreenHeight);
    int value = 0;
    if (p.x() >= 0 && p.x() < imageWidth && p.y() >= 0 && p.y() < imageHeight) {
        if (fourBytePixels)
            value = static_cast<int>(shownFrame.at<uint32_t>(p.y(), p.x()) & 0xFFFFFF);
        else
            value = shownFrame.at<uchar>(p.y(), p.x());
    }
    context_->SetCursorReadout(p.x(), p.y(), value);
}

void CammerWidget::mousePressEvent(QMouseEvent *event)
{
    if (IsSelectedCamera()) {
        context_->SetPanAnchor(event->x(), event->y());
        ShowPixelValue(event->x(), event->y());
    }
    if (cameraIndex < CameraCount) {
        if (context_->SelectedCamera() == CameraCount)
            emit click(cameraIndex);
        else if (context_->ImageSource() != CameraViewContext::TemplateSource)
            setCursor(Qt::ArrowCursor);
    }
    QWidget::mousePressEvent(event);
}

void CammerWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (IsSelectedCamera())
        ShowPixelValue(event->x(), event->y());
    if (context_->ImageSource() != CameraViewContext::TemplateSource && (event->buttons() & Qt::LeftButton))
        context_->PanImage(event->x(), event->y());
    QWidget::mouseMoveEvent(event);
}

void CammerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CammerWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
}

void CammerWidget::TimerShowAlarm()
{
    if (overallOk) {
        blinkState = 0;
        alarmTimer->stop();
    } else {
        blinkState = blinkState ? 0 : 1;
    }
    update();
}

void CammerWidget::SaveReTrainImage(int position)
{
    // The cycle captures without an operator waiting on it: a failed write is only logged.
    TemplateCapture::SaveReTrainImage(*this, position);
    update();
}

void CammerWidget::SaveFailImage(int position, int kind)
{
    NgPicture::SaveFailImage(*this, position, kind, context_->SafetyDoorRun());
}

void CammerWidget::UpdateFailImage(int position, int kind)
{
    NgPicture::UpdateFailImage(cameraIndex, position, kind, *context_);
}

void CammerWidget::TimerFPS()
{
    const CameraWatchdog::Outcome outcome =
        watchdog.Tick(*this, QString::fromLatin1(serialText), [this](const QString &line) {
            context_->InsertRecord(line);
        });
    if (outcome != CameraWatchdog::Alive)
        update();
}

// The slots below belong to ROI editing, which builds on this view; until it is in place they leave the
// view as it is.
void CammerWidget::SaveNewROI() {}
void CammerWidget::SavePolygon() {}
void CammerWidget::SlotCopyArea(QPoint) {}
void CammerWidget::CopyPara() {}
void CammerWidget::SlotMinWH(int) {}
void CammerWidget::SlotSensitivity(int) {}
void CammerWidget::SlotArea(int) {}
void CammerWidget::SlotOutN(int) {}
void CammerWidget::SlotChangeFunc() {}
void CammerWidget::SlotChangeParaShow() {}
void CammerWidget::SlotChangeObject() {}
void CammerWidget::SlotAdd10() { SlotSize(0); }
void CammerWidget::SlotAdd1() { SlotSize(1); }
void CammerWidget::SlotSub1() { SlotSize(2); }
void CammerWidget::SlotSub10() { SlotSize(3); }
void CammerWidget::SlotSize(int) {}
void CammerWidget::SlotNextROI() {}
void CammerWidget::SlotMove(int, int) {}
void CammerWidget::SlotMoveT() { SlotMove(0, -1); }
void CammerWidget::SlotMoveB() { SlotMove(0, 1); }
void CammerWidget::SlotMoveL() { SlotMove(-1, 0); }
void CammerWidget::SlotMoveR() { SlotMove(1, 0); }
void CammerWidget::SlotMoveAll() {}

// The camera view: construction, frame grab, painting, pixel readout and pan.
#include "vision/view/cammerwidget.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QSignalBlocker>
#include <QTimer>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameratype.h"
#include "vision/cameraviewcontext.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/funccodes.h"
#include "vision/view/ngpicture.h"
#include "vision/view/overlaylayout.h"
#include "vision/view/overlaypixels.h"
#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/shapes/repolygon.h"
#include "vision/shapes/roiinterface.h"
#include "vision/view/roipanelcontrols.h"
#include "vision/view/roipanellayout.h"
#include "vision/record/roirecordedits.h"
#include "vision/view/templatecapture.h"
#include "vision/record/templatefiles.h"
#include "widgets/kitglobals.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/slider.h"
#include "widgets/tipbox.h"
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
    engine->temperatureOf = [this](int position, int roi) -> std::optional<int> {
        bool measured = true;
        const int t = TemperatureOf(position, roi, &measured);
        return measured ? std::optional<int>(t) : std::nullopt;
    };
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
    connect(camera, &CameraInterface::sigConnectionLost, this, &CammerWidget::SlotCameraLost, Qt::QueuedConnection);
    moveMode = 0;
    paramHalf = false;

    // The move/size panel, hidden until an ROI is selected.
    panel_ = std::make_unique<RoiPanelControls>(this);
    connect(panel_->minWHSlider, &QAbstractSlider::valueChanged, this, &CammerWidget::SlotMinWH);
    connect(panel_->sensitivitySlider, &QAbstractSlider::valueChanged, this, &CammerWidget::SlotSensitivity);
    connect(panel_->areaSlider, &QAbstractSlider::valueChanged, this, &CammerWidget::SlotArea);
    connect(panel_->funcButton, &QPushButton::clicked, this, &CammerWidget::SlotChangeFunc);
    connect(panel_->paraShowButton, &QPushButton::clicked, this, &CammerWidget::SlotChangeParaShow);
    connect(panel_->outputCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CammerWidget::SlotOutN);
    connect(panel_->nextRoiButton, &QPushButton::clicked, this, &CammerWidget::SlotNextROI);
    connect(panel_->objectButton, &QPushButton::clicked, this, &CammerWidget::SlotChangeObject);
    connect(panel_->stepButtons[0], &QPushButton::clicked, this, &CammerWidget::SlotAdd10);
    connect(panel_->stepButtons[1], &QPushButton::clicked, this, &CammerWidget::SlotAdd1);
    connect(panel_->stepButtons[2], &QPushButton::clicked, this, &CammerWidget::SlotSub1);
    connect(panel_->stepButtons[3], &QPushButton::clicked, this, &CammerWidget::SlotSub10);
    connect(panel_->moveButtons[0], &QPushButton::clicked, this, &CammerWidget::SlotMoveT);
    connect(panel_->moveButtons[1], &QPushButton::clicked, this, &CammerWidget::SlotMoveB);
    connect(panel_->moveButtons[2], &QPushButton::clicked, this, &CammerWidget::SlotMoveL);
    connect(panel_->moveButtons[3], &QPushButton::clicked, this, &CammerWidget::SlotMoveR);
    connect(panel_->moveAllButton, &QPushButton::clicked, this, &CammerWidget::SlotMoveAll);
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
    const bool measured = OverlayLayout::ShowsMeasuredFrame(viewMode, source) &&
                          positionedFrame.size == shownFrame.size && positionedFrame.type() == shownFrame.type();
    OverlayPixels::ConvertForDisplay(measured ? positionedFrame : shownFrame, displayBuffer);

    if (viewMode == CameraViewContext::NgView && source == CameraViewContext::LiveSource && blinkState == 1) {
        for (int i = 0; i < rois.size(); ++i)
            if (!roiOk[RoiSlot(m, i)])
                OverlayPixels::Highlight(displayBuffer, defectOverlay, *rois[i], OverlayPixels::DefectColour);
    }
    if (templateSource && m >= 0 && m < positions) {
        for (ROIInterface *shape : rois)
            OverlayPixels::Highlight(displayBuffer,
                                     m < static_cast<int>(editIgnoreMask.size()) && !editIgnoreMask[m].empty()
                                         ? editIgnoreMask[m]
                                         : ignoreMask[m],
                                     *shape, OverlayPixels::MarkColour);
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
        const QString label =
            OverlayLayout::LabelText(i + 1, rois.size(), limit, OverlayLayout::ValueText(code, roiValue[slot]));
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
    // Each text in the 150 pixels left of its swatch, centred on the swatch's row and as high as the
    // font, drawn through the style: a translation longer than the room is drawn smaller, not run
    // under the swatch.
    const auto legendRow = [&](int top) { return QRect(10, top + 12 - 15, 150, 31); };
    painter.setPen(QColor(Qt::blue));
    style()->drawItemText(&painter, legendRow(h - 80), Qt::AlignLeft | Qt::AlignVCenter, palette(), true,
                          QStringLiteral("%1 :").arg(TextRow(22)));
    painter.fillRect(QRect(160, h - 80, 25, 25), QColor(Qt::blue));
    painter.setPen(area);
    style()->drawItemText(&painter, legendRow(h - 40), Qt::AlignLeft | Qt::AlignVCenter, palette(), true,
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
        if (context_->SelectedCamera() == CameraCount) {
            emit click(cameraIndex);
        } else if (context_->ImageSource() != CameraViewContext::TemplateSource) {
            setCursor(Qt::ArrowCursor);
        } else if (IsSelectedCamera()) {
            const bool copy = context_->CopyRequest();
            EditPress(ImagePointOf(event->pos()));
            if (copy)
                return;
        }
    }
    QWidget::mousePressEvent(event);
}

void CammerWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (IsSelectedCamera())
        ShowPixelValue(event->x(), event->y());
    if (EditingTemplate())
        EditMove(event, ImagePointOf(event->pos()));
    else if (context_->ImageSource() != CameraViewContext::TemplateSource && (event->buttons() & Qt::LeftButton))
        context_->PanImage(event->x(), event->y());
    QWidget::mouseMoveEvent(event);
}

void CammerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (EditingTemplate())
        EditRelease();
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

void CammerWidget::SlotCameraLost()
{
    const CameraWatchdog::Outcome outcome =
        watchdog.LossNoticed(*this, QString::fromLatin1(serialText), [this](const QString &line) {
            context_->InsertRecord(line);
        });
    if (outcome != CameraWatchdog::Alive)
        update();
}


// ---- ROI editing on the template ----

namespace {
constexpr int PolygonBuffer = 8096;
constexpr int TemperaturePolygonVertices = 10;

void ShowSharedWarning(const QString &text)
{
    if (!gpWarnbox) {
        Warnbox::ShowModal(text);
        return;
    }
    gpWarnbox->setText(text);
    gpWarnbox->show();
}
}  // namespace

bool CammerWidget::EditingTemplate() const
{
    return cameraIndex < CameraCount && context_->ImageSource() == CameraViewContext::TemplateSource;
}

QPoint CammerWidget::ImagePointOf(const QPoint &w) const
{
    return RoiRecordEdits::ImagePoint(w.x(), w.y(), context_->ZoomOffsetX(), context_->ZoomOffsetY(), scaleX, scaleY,
                                      context_->ZoomFactor());
}

int CammerWidget::EditSlot() const
{
    return RoiSlot(context_->EditorPosition(), selectedRoi);
}

ROIInterface *CammerWidget::SelectedShape() const
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return nullptr;
    const QList<ROIInterface *> &rois = workRecord.roiLists[e];
    return selectedRoi >= 0 && selectedRoi < rois.size() ? rois[selectedRoi] : nullptr;
}

void CammerWidget::ClearSelection()
{
    polygonEditing = false;
    editState = 0;
    delete drawingShape;
    drawingShape = nullptr;
    context_->SetDrawMode(CameraViewContext::NoDrawing);
    polygonCount = 0;
    if (selectedRoi != -1) {
        if (ROIInterface *shape = SelectedShape())
            shape->SetSelected(0);
        selectedRoi = -1;
    }
}

bool CammerWidget::FindSelectedROI()
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return false;
    const QList<ROIInterface *> &rois = workRecord.roiLists[e];
    for (int i = 0; i < rois.size(); ++i) {
        if (rois[i]->IsSelected()) {
            selectedRoi = i;
            return true;
        }
    }
    return false;
}

void CammerWidget::EditPress(const QPoint &raw)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return;
    editState = 0;
    mouseDown = true;
    if (context_->CopyRequest()) {
        context_->SetCopyRequest(false);
        SlotCopyArea(raw);
        return;
    }
    // Every point the editor keeps lies inside the image, whatever the zoom, pan or finger did.
    const QPoint p = RoiRecordEdits::InsideImage(raw, imageWidth, imageHeight);
    const int mode = context_->DrawMode();
    if (mode != CameraViewContext::NoDrawing) {
        setCursor(Qt::CrossCursor);
        pressPoint = lastPoint = p;
        if (mode == CameraViewContext::DrawPolygon) {
            editState = 1;
            polygonEditing = true;
            if (context_->Freehand())
                return;
            if (polygonCount >= PolygonBuffer)
                Warnbox::ShowModal(TextRow(35));
            else if (DefaultFuncCode() == FuncCode::Temperature && polygonCount >= TemperaturePolygonVertices)
                ShowSharedWarning(QCoreApplication::translate("CammerWidget", "注意：温度检测算法最多有10个顶点！"));
            else
                polygonPoints[polygonCount++] = p;
            update();
            return;
        }
        delete drawingShape;
        drawingShape = mode == CameraViewContext::DrawCircle ? static_cast<ROIInterface *>(new Circle)
                                                             : static_cast<ROIInterface *>(new ClustomRect);
        drawingShape->setTopLeft(p);
        drawingShape->setBottomRight(p);
        editState = 5;
        dragActive = true;
        return;
    }

    QList<ROIInterface *> &rois = workRecord.roiLists[e];
    int handle = -1;
    if (FindSelectedROI()) {
        ROIInterface *shape = rois[selectedRoi];
        const bool polygon = shape->Type() == RoiKind::Polygon;
        const bool onHandle = shape->HitHandle(raw, handle);
        if (onHandle || shape->Contains(raw)) {
            lastPoint = p;
            if (onHandle) {
                editState = 3;
                handleIndex = handle;
                if (polygon)
                    polygonEditing = true;
                else
                    dragActive = true;
            } else {
                setCursor(Qt::SizeAllCursor);
                editState = 2;
                if (polygon)
                    polygonEditing = true;
                else
                    dragActive = true;
            }
            update();
            return;
        }
        previousRoi = selectedRoi;
        selectedRoi = -1;
        setCursor(Qt::CrossCursor);
        pressPoint = lastPoint = p;
        shape->SetSelected(0);
        update();
        return;
    }
    const int n = rois.size();
    const int start = selectedRoi >= 0 && selectedRoi < n ? selectedRoi : 0;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (rois[i]->Contains(raw) || rois[i]->HitHandle(raw, handle)) {
            selectedRoi = i;
            clickPoint = raw;
            rois[i]->SetSelected(1);
            handlePart = 0;
            setCursor(Qt::SizeAllCursor);
            editState = 2;
            lastPoint = p;
            if (rois[i]->Type() == RoiKind::Polygon)
                polygonEditing = true;
            else
                dragActive = true;
            break;
        }
    }
    update();
}

void CammerWidget::EditMove(QMouseEvent *event, const QPoint &raw)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return;
    const QPoint p = RoiRecordEdits::InsideImage(raw, imageWidth, imageHeight);
    FindSelectedROI();
    ROIInterface *shape = SelectedShape();
    auto smallStep = [this, &p] { return qAbs(p.x() - lastPoint.x()) < 3 && qAbs(p.y() - lastPoint.y()) < 3; };
    if (dragActive) {
        if (editState == 5 || editState == 1) {
            if (drawingShape) {
                drawingShape->setBottomRight(p);
                drawingShape->UpdateRect();
            }
            if (editState == 1)
                update();
            editState = 1;
        } else if (editState == 2 && shape) {
            if (smallStep())
                return;
            pressPoint = p;
            shape->Translate(p.x() - lastPoint.x(), p.y() - lastPoint.y(), imageWidth, imageHeight);
            shape->KeepInside(imageWidth, imageHeight, true);
            lastPoint = p;
            update();
        } else if (editState == 3 && shape) {
            pressPoint = p;
            shape->DragHandle(handleIndex, lastPoint, p);
            shape->KeepInside(imageWidth, imageHeight, false);
            lastPoint = p;
            update();
        }
        return;
    }
    if (polygonEditing) {
        if (editState == 1 && context_->Freehand()) {
            if (polygonCount < PolygonBuffer - 1)
                polygonPoints[polygonCount++] = p;
        } else if (editState == 2 && shape) {
            if (smallStep())
                return;
            pressPoint = p;
            const QRect moved = shape->translated(p.x() - lastPoint.x(), p.y() - lastPoint.y());
            if (moved.left() >= 3 && moved.top() >= 3 && moved.right() <= imageWidth - 4 &&
                moved.bottom() <= imageHeight - 4) {
                shape->Translate(p.x() - lastPoint.x(), p.y() - lastPoint.y(), imageWidth, imageHeight);
                shape->UpdateRect();
                lastPoint = p;
            }
        } else if (editState == 3 && mouseDown && shape) {
            pressPoint = p;
            shape->DragHandle(handleIndex, lastPoint, p);
            lastPoint = p;
        }
        update();
        return;
    }
    int handle = -1;
    if (shape && shape->Type() != RoiKind::Polygon && shape->HitHandle(raw, handle)) {
        switch (handle) {
        case 0: case 7: setCursor(Qt::SizeFDiagCursor); break;
        case 2: case 5: setCursor(Qt::SizeBDiagCursor); break;
        case 3: case 4: setCursor(Qt::SizeHorCursor); break;
        case 1: case 6: setCursor(Qt::SizeVerCursor); break;
        default: break;
        }
        return;
    }
    for (ROIInterface *roi : workRecord.roiLists[e]) {
        if (roi->Contains(raw) || roi->HitHandle(raw, handle)) {
            setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    if (event->buttons() & Qt::LeftButton)
        context_->PanImage(event->x(), event->y());
    setCursor(Qt::ArrowCursor);
    update();
}

void CammerWidget::EditRelease()
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return;
    if (dragActive) {
        const int mode = context_->DrawMode();
        if (editState == 1) {
            const bool shapeTool = mode == CameraViewContext::DrawRectangle || mode == CameraViewContext::DrawCircle;
            const bool bigEnough = drawingShape && drawingShape->right() - drawingShape->left() + 1 > 10 &&
                                   drawingShape->bottom() - drawingShape->top() + 1 > 10;
            if (shapeTool && bigEnough) {
                if (workRecord.roiLists[e].size() >= MaxRois)
                    Warnbox::ShowModal(TextRow(36));
                else
                    SaveNewROI();
            }
            // Committed, refused at the limit or too small: the tool is disarmed either way.
            delete drawingShape;
            drawingShape = nullptr;
            context_->SetDrawMode(CameraViewContext::NoDrawing);
            editState = 0;
        } else if (editState == 5) {
            delete drawingShape;
            drawingShape = nullptr;
            context_->SetDrawMode(CameraViewContext::NoDrawing);
            editState = 0;
        }
        dragActive = false;
    }
    if (editState == 2 || editState == 3) {
        if (ROIInterface *shape = SelectedShape()) {
            shape->KeepInside(imageWidth, imageHeight, editState == 2);
            RoiRecordEdits::RefreshRoi(*this, e, selectedRoi);
        }
        polygonEditing = false;
        editState = 0;
    } else if (polygonEditing && editState == 1 && context_->Freehand()) {
        if (polygonCount > 5) {
            SavePolygon();
        } else {
            polygonEditing = false;
            editState = 0;
            context_->SetDrawMode(CameraViewContext::NoDrawing);
            polygonCount = 0;
            PlaceMovePanel();
        }
    }
    PlaceMovePanel();
    mouseDown = false;
    update();
}

void CammerWidget::SaveNewROI()
{
    const int e = context_->EditorPosition();
    if (!drawingShape || e < 0 || e >= workRecord.roiLists.size())
        return;
    const int code = DefaultFuncCode();
    ROIInterface *shape = drawingShape;
    drawingShape = nullptr;
    const int index = RoiRecordEdits::AddRoi(*this, e, shape, code, Param());
    if (index >= 0)
        selectedRoi = index;
}

void CammerWidget::SavePolygon()
{
    const int e = context_->EditorPosition();
    if (editState != 1 || context_->DrawMode() != CameraViewContext::DrawPolygon || e < 0 ||
        e >= workRecord.roiLists.size())
        return;
    if (workRecord.roiLists[e].size() >= MaxRois) {
        Warnbox::ShowModal(TextRow(36));
        // Refused: the polygon is abandoned and the tool disarmed, so no 51st can follow.
        polygonEditing = false;
        editState = 0;
        context_->SetDrawMode(CameraViewContext::NoDrawing);
        polygonCount = 0;
        update();
        return;
    }
    if (polygonCount < 3)
        return;
    const int code = DefaultFuncCode();
    auto *polygon = new RePolygon(std::min(polygonCount, PolygonBuffer - 1), polygonPoints.data());
    const int index = RoiRecordEdits::AddRoi(*this, e, polygon, code, Param());
    if (index >= 0)
        selectedRoi = index;
    polygonEditing = false;
    editState = 0;
    context_->SetDrawMode(CameraViewContext::NoDrawing);
    polygonCount = 0;
    PlaceMovePanel();
    update();
}

void CammerWidget::PlaceMovePanel()
{
    previewShown = false;
    RoiPanelControls &c = *panel_;
    ROIInterface *shape = SelectedShape();
    if (!shape) {
        c.HideAll();
        moveMode = 0;
        handlePart = 0;
        c.moveAllButton->setText(TextRow(12));
        update();
        return;
    }
    const SysParam &param = Param();
    const bool details = param.slot[Slot::ShowDetails] != 0;
    int y = RoiPanelLayout::PanelTop(shape->y(), shape->height(), scaleY, details, ScreenHeight);
    const int sliderWidth = ScreenWidth / 2 + 45;
    c.sensitivitySlider->setGeometry(400, y, sliderWidth, 45);
    if (details) {
        c.areaSlider->setGeometry(400, y + 50, sliderWidth, 45);
        c.minWHSlider->setGeometry(400, y + 100, sliderWidth, 45);
        y += 100;
    }
    y += 50;
    const QVector<QPair<int, int>> row = RoiPanelLayout::ButtonRow(LanguageIndex);
    QWidget *rowControls[] = {c.funcLabel, c.funcButton, c.paraShowButton, c.outputCombo, c.nextRoiButton,
                              c.objectButton, c.stepButtons[0], c.stepButtons[1], c.stepButtons[2],
                              c.stepButtons[3]};
    for (int i = 0; i < row.size(); ++i)
        rowControls[i]->setGeometry(row[i].first, y, row[i].second, 45);
    paramHalf = false;
    const int code = workRecord.funcCode[EditSlot()];
    SetupPanelSliders(code);

    for (ColorButton *button : c.moveButtons)
        button->show();
    c.moveAllButton->show();
    c.paraShowButton->setVisible(HasParamHalves(code));
    if (moveMode != 0) {
        for (QWidget *w : c.SettingControls())
            w->hide();
    } else {
        c.minWHSlider->setVisible(details && code != FuncCode::BlackArea && code != FuncCode::WhiteArea &&
                                  code != FuncCode::Similarity);
        c.areaSlider->setVisible(details && code != FuncCode::Similarity);
        const bool func = RoiPanelLayout::FuncButtonShown(param, ThermalOrSimulated());
        c.funcButton->setVisible(func);
        c.funcLabel->setVisible(func);
        c.sensitivitySlider->show();
        c.objectButton->show();
        for (ColorButton *button : c.stepButtons)
            button->show();
        c.nextRoiButton->show();
        const bool output = context_->EditorPosition() == 0 && param.slot[Slot::ProductNgEjectorPulse] != 0;
        if (output) {
            const QSignalBlocker blocker(c.outputCombo);
            c.outputCombo->setCurrentIndex(workRecord.outputChoice[selectedRoi]);
        }
        c.outputCombo->setVisible(output);
    }
    const QStringList steps = RoiPanelLayout::StepCaptions(shape->Type(), handlePart);
    for (int j = 0; j < 4; ++j)
        c.stepButtons[j]->setText(steps[j]);
    c.objectButton->setText(RoiPanelLayout::PartCaption(shape->Type(), handlePart));
    update();
}

void CammerWidget::SetupPanelSliders(int code)
{
    const int slot = EditSlot();
    RoiPanelControls &c = *panel_;
    c.funcButton->setText(TextRow(FuncPanelTextRow(code)));
    Slider *sliders[] = {c.minWHSlider, c.sensitivitySlider, c.areaSlider};
    const int32_t stored[] = {workRecord.minWH[slot], workRecord.sensitivity[slot], workRecord.area[slot]};
    for (int param = FuncParam::A; param <= FuncParam::C; ++param) {
        const FuncParamSpec limits = FuncParamRange(code, param, paramHalf);
        if (!limits.used)
            continue;
        // Setting up shows a stored value clamped; it stays stored until the slider itself moves.
        const QSignalBlocker blocker(sliders[param]);
        SetupSlider(sliders[param], limits.minimum, limits.maximum, 1, FuncParamShown(code, param, paramHalf, stored[param]),
                    TextRow(limits.textRow));
    }
}

void CammerWidget::StoreParam(int param, int value)
{
    if (!SelectedShape())
        return;
    const int slot = EditSlot();
    const int code = workRecord.funcCode[slot];
    int32_t *target = param == FuncParam::A ? &workRecord.minWH[slot]
                      : param == FuncParam::B ? &workRecord.sensitivity[slot]
                                              : &workRecord.area[slot];
    *target = FuncParamStored(code, param, paramHalf, *target, value);
    const bool packed = (code == FuncCode::Spot && param == FuncParam::A) || code == FuncCode::Temperature;
    if (!packed)
        context_->RestartHintTimer();
    engine->PreviewROI(context_->EditorPosition(), selectedRoi);
    update();
}

void CammerWidget::SlotMinWH(int value) { StoreParam(FuncParam::A, value); }
void CammerWidget::SlotSensitivity(int value) { StoreParam(FuncParam::B, value); }
void CammerWidget::SlotArea(int value) { StoreParam(FuncParam::C, value); }

void CammerWidget::SlotChangeParaShow()
{
    paramHalf = !paramHalf;
    if (SelectedShape()) {
        const int code = workRecord.funcCode[EditSlot()];
        if (HasParamHalves(code))
            SetupPanelSliders(code);
    }
    update();
}

void CammerWidget::SlotChangeFunc()
{
    if (!SelectedShape())
        return;
    // The one next-code search of the system, shared with the editor column.
    ChangeFuncCode(workRecord, EditSlot(), Param(), ThermalOrSimulated());
    PlaceMovePanel();
    paramHalf = false;
}

void CammerWidget::SlotOutN(int index)
{
    if (context_->EditorPosition() != 0 || !SelectedShape() || index < 0 || index > MaxOutputChoice)
        return;
    workRecord.outputChoice[selectedRoi] = index;
}

void CammerWidget::SlotChangeObject()
{
    ROIInterface *shape = SelectedShape();
    if (!shape)
        return;
    handlePart = handlePart + 1 >= shape->HandleCount() ? 0 : handlePart + 1;
    PlaceMovePanel();
    update();
}

void CammerWidget::SlotAdd10() { SlotSize(0); }
void CammerWidget::SlotAdd1() { SlotSize(1); }
void CammerWidget::SlotSub1() { SlotSize(2); }
void CammerWidget::SlotSub10() { SlotSize(3); }

void CammerWidget::SlotSize(int step)
{
    ROIInterface *shape = SelectedShape();
    if (!shape)
        return;
    shape->Adjust(handlePart, step, imageWidth, imageHeight);
    shape->KeepInside(imageWidth, imageHeight, false);
    RoiRecordEdits::RefreshRoi(*this, context_->EditorPosition(), selectedRoi);
    update();
}

void CammerWidget::SlotMove(int dx, int dy)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return;
    if (moveMode == 2) {
        for (int i = 0; i < workRecord.roiLists[e].size(); ++i)
            RoiRecordEdits::MoveRoi(*this, e, i, dx, dy);
    } else if (SelectedShape()) {
        RoiRecordEdits::MoveRoi(*this, e, selectedRoi, dx, dy);
    }
    PlaceMovePanel();
    update();
}

void CammerWidget::SlotMoveT() { SlotMove(0, -1); }
void CammerWidget::SlotMoveB() { SlotMove(0, 1); }
void CammerWidget::SlotMoveL() { SlotMove(-1, 0); }
void CammerWidget::SlotMoveR() { SlotMove(1, 0); }

void CammerWidget::SlotMoveAll()
{
    if (SelectedShape()) {
        moveMode = (moveMode + 1) % 3;
        panel_->moveAllButton->setText(RoiPanelLayout::MoveModeCaption(moveMode));
    }
    PlaceMovePanel();
}

void CammerWidget::SlotNextROI()
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size())
        return;
    QList<ROIInterface *> &rois = workRecord.roiLists[e];
    const int n = rois.size();
    int a = selectedRoi;
    int handle = -1;
    for (int k = 0; k < n; ++k) {
        a = a + 1 >= n ? 0 : a + 1;
        if (rois[a]->Contains(clickPoint) || rois[a]->HitHandle(clickPoint, handle)) {
            ClearSelection();
            selectedRoi = a;
            rois[a]->SetSelected(1);
            PlaceMovePanel();
            update();
            return;
        }
    }
}

void CammerWidget::SlotCopyArea(QPoint point)
{
    const int e = context_->EditorPosition();
    if (e < 0 || e >= workRecord.roiLists.size() || workRecord.roiLists[e].isEmpty())
        return;
    tipbox box(2);
    box.setText(TextRow(38));
    if (box.exec() != 1)
        return;
    const int n = workRecord.roiLists[e].size();
    if (n >= MaxRois) {
        Warnbox::ShowModal(TextRow(36));
        return;
    }
    int source = n - 1;
    if (selectedRoi >= 0)
        source = selectedRoi;
    else if (previousRoi >= 0 && previousRoi < n)
        source = previousRoi;
    selectedRoi = source;
    const int index = RoiRecordEdits::CopyRoi(*this, e, source, point);
    if (index >= 0)
        selectedRoi = index;
    PlaceMovePanel();
    update();
}

void CammerWidget::DeleteROI(int roi)
{
    RoiRecordEdits::DeleteRoi(*this, context_->EditorPosition(), roi);
    update();
}

void CammerWidget::CopyPara()
{
    RoiRecordEdits::CopyPara(*this, Param().slot[Slot::IoMode]);
}

void CammerWidget::LoadEditMasks()
{
    RoiRecordEdits::LoadEditMasks(*this);
}

int CammerWidget::ApplyEditMasks()
{
    return RoiRecordEdits::ApplyEditMasks(*this, Param());
}

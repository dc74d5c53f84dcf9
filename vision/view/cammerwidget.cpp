// The camera view: construction, frame grab, size, and the function codes of its record.
#include "vision/view/cammerwidget.h"

#include "vision/view/overlaylayout.h"

#include <algorithm>
#include <cstring>

#include <QDateTime>
#include <QTimer>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameratype.h"
#include "vision/cameraviewcontext.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/record/funccodes.h"
#include "vision/shapes/roiinterface.h"
#include "vision/view/roipanelcontrols.h"
#include "vision/record/templatefiles.h"
#include "widgets/kitglobals.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/slider.h"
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

QString CammerWidget::FuncName(int code)
{
    return FuncReportName(code);
}

int CammerWidget::DefaultFuncCode() const
{
    return ::DefaultFuncCode(workRecord, context_->EditorPosition(), Param(), thermal || simulated);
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
    // The picture keeps its aspect ratio in any view: a single camera's wide view is letterboxed, not
    // a stretched picture with round parts drawn flat.
    pictureRect = OverlayLayout::PictureRect(size(), QSize(imageWidth, imageHeight));
    scaleX = static_cast<float>(pictureRect.width()) / imageWidth;
    scaleY = static_cast<float>(pictureRect.height()) / imageHeight;
    QWidget::resizeEvent(event);
}

bool CammerWidget::IsSelectedCamera() const
{
    return context_->SelectedCamera() == cameraIndex;
}


// The camera view: construction over its station, size, and the function codes of its record.
#include "vision/view/cammerwidget.h"

#include "vision/view/overlaylayout.h"

#include <algorithm>
#include <cstring>

#include <QPointer>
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
// Sets up the view of a camera station and keeps its scale factors in step with its size. Both
// constructors end in Build(), which wraps the station's display buffer in an image, installs the
// hooks through which the station asks for repaints and alarm blinking, and connects the ROI
// panel's controls to the editing slots. From then on the station drives the view through those
// hooks, and resizeEvent() works out the factors used to place things over the picture.
constexpr int AlarmBlinkMs = 1000;
constexpr int CountdownX = 520;
constexpr int CountdownY = 5;
constexpr int CountdownWidth = 130;
constexpr int CountdownHeight = 36;
}  // namespace

// Borrows a station owned elsewhere; ownStation_ stays null, so destroying the view leaves that
// station alone.
CammerWidget::CammerWidget(QWidget *parent, CameraStation &shown)
    : QWidget(parent), station(shown), polygonPoints(8096), context_(CameraViewContext::Current())
{
    Build();
}

// Creates its own station first and then binds the reference to it. This works because members are
// initialised in declaration order and ownStation_ is declared before station; moving it down
// would bind the reference through an empty pointer.
CammerWidget::CammerWidget(QWidget *parent, int index, CameraInterface *cam, CameraViewContext *context)
    : QWidget(parent),
      ownStation_(std::make_unique<CameraStation>(index, cam, nullptr,
                                                  [](int textRow) { Warnbox::ShowModal(TextRow(textRow)); })),
      station(*ownStation_),
      polygonPoints(8096),
      context_(context ? context : CameraViewContext::Current())
{
    Build();
}

// Shared tail of both constructors. The station must already be bound, with its camera and display
// buffer in place, because both are used right away.
void CammerWidget::Build()
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    station.camera->SetDisplayWidget(this);
    // The display image wraps the station's buffer.
    displayImage = QImage(station.displayBuffer.data, station.imageWidth, station.imageHeight,
                          station.imageWidth * 4, QImage::Format_RGB32);

    // The station repaints its view; the NG just decided blinks its alarm.
    alarmTimer = new QTimer(this);
    connect(alarmTimer, &QTimer::timeout, this, &CammerWidget::TimerShowAlarm);
    // Either may go first (the window's plant ends before its views): the hooks check that the view is
    // still there.
    const QPointer<CammerWidget> self(this);
    // Each hook is a single function on the station, so building another view on the same station
    // redirects them to that one.
    station.repaint = [self] {
        if (self)
            self->update();
    };
    // Repaints just the countdown's area. The origin follows the picture's scale while the size
    // stays fixed: at a scale of 0.5 the area starts at (260, 2), the 2.5 being cut to 2, and
    // remains 130 by 36.
    station.repaintCountdown = [self] {
        if (self)
            self->update(static_cast<int>(CountdownX * self->scaleX), static_cast<int>(CountdownY * self->scaleY),
                         CountdownWidth, CountdownHeight);
    };
    // Starting a timer that already runs begins its interval again, so a new NG restarts the
    // one-second period.
    station.startAlarmBlink = [self] {
        if (self)
            self->alarmTimer->start(AlarmBlinkMs);
    };
    moveMode = 0;
    paramHalf = false;

    // The move/size panel, hidden until an ROI is selected.
    panel_ = std::make_unique<RoiPanelControls>(this);
    // The controls hold no ROI logic of their own; each reports to a slot of this view.
    connect(panel_->minWHSlider, &QAbstractSlider::valueChanged, this, &CammerWidget::SlotMinWH);
    connect(panel_->sensitivitySlider, &QAbstractSlider::valueChanged, this, &CammerWidget::SlotSensitivity);
    connect(panel_->areaSlider, &QAbstractSlider::valueChanged, this, &CammerWidget::SlotArea);
    connect(panel_->funcButton, &QPushButton::clicked, this, &CammerWidget::SlotChangeFunc);
    connect(panel_->paraShowButton, &QPushButton::clicked, this, &CammerWidget::SlotChangeParaShow);
    // QOverload picks the index version of the signal, which has a text version of the same name
    // in Qt 5.
    connect(panel_->outputCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CammerWidget::SlotOutN);
    connect(panel_->nextRoiButton, &QPushButton::clicked, this, &CammerWidget::SlotNextROI);
    connect(panel_->objectButton, &QPushButton::clicked, this, &CammerWidget::SlotChangeObject);
    // The array positions carry the meaning: steps run +10, +1, -1, -10 and moves run top, bottom,
    // left, right. Reordering either array in the panel would silently swap actions.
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
    // A shape still being drawn belongs to the view through a raw pointer; deleting null is
    // harmless when there is none.
    delete drawingShape;
}

QString CammerWidget::FuncName(int code)
{
    return FuncReportName(code);
}

int CammerWidget::DefaultFuncCode() const
{
    // The leading :: calls the free function; without it the name would resolve to this member.
    // SysParamLive is dereferenced, so the system parameters must be loaded before a ROI is added.
    return ::DefaultFuncCode(station.workRecord, context_->EditorPosition(), *SysParamLive,
                             station.thermal || station.simulated);
}

// Recomputes two separate scales: the widget against the shared screen size, and the picture
// against the image. They differ as soon as the view is letterboxed.
void CammerWidget::resizeEvent(QResizeEvent *event)
{
    screenScaleX = static_cast<float>(width()) / ScreenWidth;
    screenScaleY = static_cast<float>(height()) / ScreenHeight;
    // The picture keeps its aspect ratio in any view: a single camera's wide view is letterboxed, not
    // a stretched picture with round parts drawn flat.
    pictureRect = OverlayLayout::PictureRect(size(), QSize(station.imageWidth, station.imageHeight));
    // Taken from the letterboxed rectangle, so it must follow the line that sets it. An image 1280
    // wide drawn 640 wide gives 0.5, however wide the view around it is. The cast keeps the
    // division from being done in whole numbers.
    scaleX = static_cast<float>(pictureRect.width()) / station.imageWidth;
    scaleY = static_cast<float>(pictureRect.height()) / station.imageHeight;
    QWidget::resizeEvent(event);
}

bool CammerWidget::IsSelectedCamera() const
{
    // While all cameras are shown the context holds CameraCount, which matches no camera slot, so
    // no view counts as selected then.
    return context_->SelectedCamera() == station.cameraIndex;
}


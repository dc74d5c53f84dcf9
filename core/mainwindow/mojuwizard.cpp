// Main window: construction in its fixed order, detection start and stop, layout and screen slots,
// the operator log and Modbus wiring, and the shutdown support.
#include "core/mainwindow/mojuwizard.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "core/cycle/detectionrules.h"
#include "core/cycle/machinecycle.h"
#include "core/cycle/modbusregistermap.h"
#include "core/cycle/runled.h"
#include "core/mainwindow/dottomdockwidget.h"
#include "core/mainwindow/inactivitytimers.h"
#include "core/mainwindow/mainwindowcyclehost.h"
#include "core/mainwindow/mainwindowscreenhosts.h"
#include "core/mainwindow/menubtnwidget.h"
#include "core/mainwindow/passwordprompt.h"
#include "core/mainwindow/permissioncheck.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/plant/databaseflush.h"
#include "core/plant/modbuscommands.h"
#include "core/plant/operatorlog.h"
#include "core/plant/parametergroupswitch.h"
#include "core/system/boardhelpers.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "platform/osactions.h"
#include "results/pendingpictures.h"
#include "results/picturefolders.h"
#include "results/resstatisticsstore.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/savefialimagethread.h"
#include "results/screens/statisticswidget.h"
#include "results/temperaturechartdata.h"
#include "results/screens/temperaturechartwidget.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/customionamewidget.h"
#include "settings/hardwareconfigurationwidget.h"
#include "settings/helpwidget.h"
#include "core/mainwindow/longpressfilter.h"
#include <QPushButton>
#include "core/mainwindow/dottomdock_describe.h"
#include "core/mainwindow/dottomdock_describe_first.h"
#include "core/mainwindow/main_menubtnwidget.h"
#include "core/mainwindow/menubtnwidget.h"
#include "settings/systemparamdialog.h"
#include "settings/widgetchangecamera.h"
#include "settings/wizardparawidget.h"
#include "results/camerareportform.h"
#include "results/camerareportform_model.h"
#include "vision/camerawgt_datawidget.h"
#include "vision/camerawgt_datawidget_title.h"
#include "vision/camerawgt_datawidget_title_setroi.h"
#include "vision/camerawgtbox.h"
#include "vision/cammerwidget.h"
#include "widgets/floatslider.h"
#include "widgets/inputbox.h"
#include "widgets/kitglobals.h"
#include "widgets/numberinput.h"
#include "widgets/numcharinput.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

int TemplateLimit = 10;
int StartupLensFlag = 1;
int AreaCheckPending = 0;
MoJuWizard *MainWizard = nullptr;

namespace {
inline int Live(int slot) { return SysParamLive->slot[slot]; }

constexpr int RunStartMs = 5;
constexpr int DelayTickMs = 100;
constexpr int HintMs = 3000;
constexpr int LedBlinkMs = 1000;
constexpr int ZoomSliderX = 409;
constexpr int ZoomSliderY = 942;
constexpr int ZoomSliderWidth = 1000;
constexpr int ZoomSliderHeight = 35;
constexpr int LedCount = 4;

// Runs a confirmation box of `width` x `height` with `text`; true when the operator confirmed.
bool Confirm(const QString &text, int buttons = 2, int width = 600, int height = 420)
{
    tipbox box(buttons, nullptr, width, height);
    box.setText(text);
    return box.exec() != 0;
}
}  // namespace

MoJuWizard::MoJuWizard(QWidget *parent) : QWidget(parent)
{
    // 1. Members start as declared; the window is reachable from here on.
    MainWizard = this;
    KitHost::Install(this);
    WizardHost::Install(this);
    CameraViewContext::SetCurrent(this);
    ScreenWidth = SharedWidth;
    ScreenHeight = SharedHeight;
    queuedPosition = DetectCount;
    cycleHost_ = std::make_unique<MainWindowCycleHost>(*this);
    editorHost_ = std::make_unique<MainWindowEditorHost>(*this);
    settingsHost_ = std::make_unique<MainWindowSettingsHost>(*this);
    resultScreenHost_ = std::make_unique<MainWindowResultScreenHost>(*this);
    EditorHost::Install(editorHost_.get());
    SettingsHost::Install(settingsHost_.get());
    ResultScreenHost::Install(resultScreenHost_.get());
    cycle_ = std::make_unique<MachineCycle>(*this, *cycleHost_);

    // 2. The window takes the primary screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->geometry().width();
        screenHeight = screen->geometry().height();
    }
    setFixedSize(screenWidth, screenHeight);

    // 3. The one result statistics store (creates or opens ResStatistics.db; reboots when it cannot).
    ResStatisticsStore::SetOpenFailureHandler([](int textRow) {
        Warnbox::ShowModal(TextRow(textRow));
        OsActions::instance()->Reboot();
    });
    gpResStatisticsStore = new ResStatisticsStore();

    // 4. The shared warning box tells the operator that start-up runs.
    gpWarnbox = new Warnbox(nullptr);
    gpWarnbox->setWindowFlags(gpWarnbox->windowFlags() | Qt::FramelessWindowHint);
    gpWarnbox->setText(tr("系统正在初始化，请稍后......"));
    gpWarnbox->show();
    QCoreApplication::processEvents();

    // 5. Camera classes to try; the access and screen timers and the debounce timers.
    CameraVendorMask = AllCameraVendors;
    pendingCameraMask[0] = pendingCameraMask[1] = 0;
    inactivity = new InactivityTimers(this);
    logoutTimer = inactivity->logoutTimer();
    screenOffTimer = inactivity->screenOffTimer();
    void (MoJuWizard::*debounceSlots[8])() = {
        &MoJuWizard::TimerCheckInput0, &MoJuWizard::TimerCheckInput1, &MoJuWizard::TimerCheckInput2,
        &MoJuWizard::TimerCheckInput3, &MoJuWizard::TimerCheckInput4, &MoJuWizard::TimerCheckInput5,
        &MoJuWizard::TimerCheckInput6, &MoJuWizard::TimerCheckInput7};
    for (int j = 0; j < 8; ++j) {
        debounceTimers[j] = new QTimer(this);
        connect(debounceTimers[j], &QTimer::timeout, this, debounceSlots[j]);
    }

    // 6. Operator log; the camera binding writes its lines there too.
    operatorLog_ = std::make_unique<OperatorLog>();
    operatorLog_->SetLevelSource([this] { return accessLevel; });
    operatorLog_->Open();
    CameraOperatorLog = [](const QString &line) {
        if (MainWizard)
            MainWizard->InsertRecord(line);
    };
    // A damaged result database moved aside (at start-up or later by the writer) is told to the operator.
    const auto logSetAside = [this] {
        for (const QString &aside : ResultDatabase::TakeSetAside())
            InsertRecord(OperatorLog::DamagedFileText(aside));
    };
    connect(ResultWriter::instance(), &ResultWriter::fileSetAside, this, logSetAside, Qt::QueuedConnection);
    logSetAside();

    // 7. Start-up copies of the record.
    statisticsOn = Live(Slot::StatisticsScreenOn) != 0;
    TemplateLimit = Live(Slot::TemplatesKept);
    ngPicturesKept = Live(Slot::NgPicturesKept);
    okPicturesKept = Live(Slot::OkPicturesKept);
    ioPortIndex = Live(Slot::SerialPortIndex);
    greyChannel = Live(Slot::GreyChannel);
    // In 64 bits: a stored INT_MIN must not overflow.
    StartupLensFlag = int(qBound<qint64>(INT_MIN, 1 - qint64(Live(Slot::LensOptimisationOff)), INT_MAX));
    currentPosition = Live(Slot::ProductDetection) == 1 ? 0 : 1;
    // The side of IO modes 1 and 2 as their sub-mode asks for it (the cycle sets it afresh later).
    const int ioMode = Live(Slot::IoMode);
    side = (ioMode == 1 || ioMode == 2) && Live(Slot::IoSubMode) == 1 ? 0 : 1;

    // 8. Every device of the classes in use.
    EnumerateCameras();

    // 9. The shared confirmation box and the keypads.
    gpTipbox = new tipbox(2, nullptr, 600, 420);
    gpTipbox->hide();
    CreateKeypads();

    // 10. The IO port; the mould close stays blocked until detection starts.
    controlPort = new ControlPort();
    controlPort->setParent(this);
    controlPort->SetOutput(DetectionRules::OutputClose, true);
    controlPort->PublishOutputs();

    // 11. Grey colour table for 8-bit pictures.
    greyTable.reserve(256);
    for (int i = 0; i < 256; ++i)
        greyTable.append(qRgb(i, i, i));

    // 12. Cameras: the devices found, or the simulated ones when none opens.
    OpenCameras(SysParamLive);

    // 13. Layout: cameras and side menu above the bottom bar.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);
    cameraBox = new CameraWgtBox(OpenedCameras, this);
    for (int c = 0; c < MaxCameras; ++c)
        cammerWidgets[c] = cameraBox->GetCammerWidget(c);
    row->addWidget(cameraBox, 1);
    imagePicker = new ImagePickForm(nullptr);
    imagePicker->hide();
    menuBtn = new MenuBtnWidget(this);
    drawROI = menuBtn->drawROI();
    connect(imagePicker, &ImagePickForm::sourceChange, drawROI, &DrawROIWidget::SlotChangeSource);
    connect(imagePicker, &ImagePickForm::cameraChange, drawROI, &DrawROIWidget::SlotChangeCamera);
    connect(imagePicker, &ImagePickForm::detectChange, drawROI, &DrawROIWidget::SlotChangeDetect);
    connect(imagePicker, &ImagePickForm::imageChange, drawROI, &DrawROIWidget::SlotTempList);
    connect(drawROI, &DrawROIWidget::recentNgImg, this, &MoJuWizard::OnRecentNgImg);
    row->addWidget(menuBtn);
    bottomBar = new DottomDockWidget(this);
    bottomBar->setObjectName(QStringLiteral("pWgtDottomDock"));
    column->addWidget(bottomBar);

    // 14. Stored camera serials against what was found.
    CheckCameraBinding();

    // 15. Modbus server and the remote commands.
    modbusServer = new ModbusServer();
    modbusServer->setParent(this);
    registerMap_ = std::make_unique<ModbusRegisterMap>(modbusServer);
    groupSwitch_ = std::make_unique<ParameterGroupSwitch>(ParameterManager::instance());
    ModbusCommands::Parts parts;
    parts.server = modbusServer;
    parts.registers = registerMap_.get();
    parts.counters = &counters;
    parts.groups = groupSwitch_.get();
    parts.params = ParameterManager::instance();
    parts.log = operatorLog_.get();
    modbusCommands_ = std::make_unique<ModbusCommands>(parts);
    connect(modbusServer, &ModbusServer::sigWriteChange, this, &MoJuWizard::SlotModbusDataChange);

    // 16. Settings screens, zoom slider.
    CreateScreens();

    // 17. Camera panels by their enable switches, all cameras shown.
    ApplyCameraEnable();

    // 18. Picture, template and capture folders.
    MakeFolders();

    // 19. Cycle timers.
    CreateCycleTimers();

    // 20. Pending pictures of every camera and position.
    for (int c = 0; c < CameraCount; ++c) {
        int width = 0, height = 0;
        OpenedCameras.at(c)->GetImageSize(&width, &height);
        AllocatePendingPictures(c, width, height);
    }

    // 21. Image saver.
    gpSaveFialImageThread = new SaveFialImageThread();
    gpSaveFialImageThread->SetKeepCounts(ngPicturesKept, okPicturesKept);
    gpSaveFialImageThread->start();

    // 22. Result display and output pulse timers.
    CreateOutputTimers();

    // 23. Day folders; the day check.
    QDir().mkpath(recordFolder);
    QDir().mkpath(statsFolder);
    dayCheckTimer = new QTimer(this);
    connect(dayCheckTimer, &QTimer::timeout, this, &MoJuWizard::SlotCheckDate);

    // 24. Date of the current operator log; a log of an earlier day moves away now.
    operatorLog_->StartDayCheck();

    // 25. Day of the result statistics.
    gpResStatisticsStore->CheckNewDay();

    // 26. All LEDs dark.
    for (int line = LedCount - 1; line >= 0; --line)
        SetLed(line, 1);

    // 27. Detection runs.
    StartDetectHoldingClose();

    // 28. No NG output pending, no position queued, the next verdict counted; the window filters its own
    // presses for the keypads; the start-up notice goes.
    for (bool &flag : outputNg)
        flag = false;
    queuedPosition = DetectCount;
    doNotCount = false;
    installEventFilter(this);
    gpWarnbox->hide();

    // 29. The cycle starts 5 ms after construction.
    runTimer->start(RunStartMs);
    connect(controlPort, &ControlPort::sigIOChange, this, &MoJuWizard::OnIOChange, Qt::QueuedConnection);
    dayCheckTimer->start(OperatorLog::CheckIntervalMs);

    // 30. The operator log notes the start with the number of cameras.
    InsertRecord(TextRow(150).arg(CameraCount));
    // A damaged PARAM.db that start-up set aside and made anew is told to the operator.
    const QStringList damagedParams = ParameterManager::TakeSetAside();
    for (const QString &aside : damagedParams)
        InsertRecord(OperatorLog::DamagedFileText(aside));
    if (!damagedParams.isEmpty()) {
        gpWarnbox->setText(tr("参数数据库已损坏，已移至%1。\n已恢复其中可读取的参数，请检查设置。").arg(damagedParams.last()));
        gpWarnbox->show();
    }

    // 31. Run LED and cycle clock.
    ledBlinkTimer = new QTimer(this);
    connect(ledBlinkTimer, &QTimer::timeout, this, &MoJuWizard::SlotFPS);
    ledBlinkTimer->start(LedBlinkMs);
    lastCycleTime = 0;
    cycleStartTime = QDateTime::currentMSecsSinceEpoch() / 100;

    // 32-34. Counters from "count.txt", the cameras' frame rate, the screen-off timer.
    CountRead();
    ApplyFrameRate();
    inactivity->StartScreenOff();

    // 35. The shared confirmation box stays on top; the keypads live in the window.
    gpTipbox->setWindowFlags(gpTipbox->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    if (gpNumberInput)
        gpNumberInput->setParent(this);
    if (gpNumCharInput)
        gpNumCharInput->setParent(this);

    // 36. Modbus: running, parameter group, counters.
    registerMap_->SetRunning(true);
    registerMap_->SetGroupIndex(Live(Slot::GroupIndex));
    WriteCountsToModbus();
}

MoJuWizard::~MoJuWizard()
{
    for (const QMetaObject::Connection &connection : keypadConnections_)
        disconnect(connection);
    if (gpSaveFialImageThread) {
        gpSaveFialImageThread->requestInterruption();
        gpSaveFialImageThread->wait();
        delete gpSaveFialImageThread;
        gpSaveFialImageThread = nullptr;
    }
    delete gpResStatisticsStore;
    gpResStatisticsStore = nullptr;
    ResStatisticsStore::SetOpenFailureHandler({});
    delete imagePicker;
    delete temperatureChart;
    delete gpWarnbox;
    gpWarnbox = nullptr;
    delete gpTipbox;
    gpTipbox = nullptr;
    CameraOperatorLog = {};
    KitHost::Install(nullptr);
    CameraViewContext::SetCurrent(nullptr);
    if (MainWizard == this)
        MainWizard = nullptr;
}

// ---- Construction pieces ----

void MoJuWizard::CreateKeypads()
{
    if (!gpNumberInput)
        gpNumberInput = new NumberInput(nullptr);
    if (!gpNumCharInput)
        gpNumCharInput = new NumCharInput(nullptr);
    gpNumberInput->hide();
    gpNumCharInput->hide();
    keypadConnections_ << connect(gpNumberInput, &QObject::destroyed, this, &MoJuWizard::RecreateNumberInput)
                       << connect(gpNumCharInput, &QObject::destroyed, this, &MoJuWizard::RecreateNumCharInput);
}

void MoJuWizard::RecreateNumberInput()
{
    if (!gpNumberInput)
        gpNumberInput = new NumberInput(nullptr);
    keypadConnections_ << connect(gpNumberInput, &QObject::destroyed, this, &MoJuWizard::RecreateNumberInput);
}

void MoJuWizard::RecreateNumCharInput()
{
    if (!gpNumCharInput)
        gpNumCharInput = new NumCharInput(nullptr);
    keypadConnections_ << connect(gpNumCharInput, &QObject::destroyed, this, &MoJuWizard::RecreateNumCharInput);
}

void MoJuWizard::CheckCameraBinding()
{
    if (CameraSimulation) {
        // No device opened: the stored serials may name cameras that are gone for good.
        if (Confirm(TextRow(134), 2, screenWidth, screenHeight))
            SaveCameraSerials(1);
        return;
    }
    const int stored = Live(Slot::CameraSerialCount);
    if (stored <= 0 || stored == CameraInfoList.size())
        return;
    if (!Confirm(TextRow(360)))
        return;
    SaveCameraSerials(1);
    RebootMachine();
}

void MoJuWizard::CreateScreens()
{
    wizardPara = new WizardParaWidget(this);
    helpWidget = new HelpWidget(this);
    changeCamera = new WidgetChangeCamera(this);
    ioNameWidget = new CustomIONameWidget(this);
    ioNameWidget->SetStepsScreen(wizardPara->StepsScreen());
    ioNameWidget->LoadNames();
    ioNameWidget->hide();
    zoomSlider = new FloatSlider(this);
    zoomSlider->setGeometry(ZoomSliderX, ZoomSliderY, ZoomSliderWidth, ZoomSliderHeight);
    zoomSlider->setScale(100);
    zoomSlider->slider()->setRange(100, 500);
    connect(zoomSlider, &FloatSlider::updateValue, this, &MoJuWizard::OnZoomSlider);
    hardwareConfig = new HardwareConfigurationWidget(this);
    hardwareConfig->hide();
    // The hidden service screens: a long press on the bottom bar's clock opens the hardware page (the
    // wizard's door), the logo of the side menu opens the help.
    auto *clockPress = new LongPressFilter(bottomBar->describe()->part1());
    connect(clockPress, &LongPressFilter::longPressed, hardwareConfig, [this] {
        hardwareConfig->show();
        hardwareConfig->raise();
    });
    connect(menuBtn->mainMenu()->logoButton(), &QPushButton::clicked, this, &MoJuWizard::SlotHelp);
    helpWidget->hide();
    wizardPara->hide();
    changeCamera->hide();
}

void MoJuWizard::MakeFolders()
{
    for (int c = 0; c < CameraCount; ++c) {
        for (int p = 0; p < MaxPositions; ++p) {
            ngFolders[c][p] = PictureFolders::NgFolder(c, p);
            okFolders[c][p] = PictureFolders::OkFolder(c, p);
            pictureState[c][p] = 0;
        }
    }
    PictureFolders::MakeAll(CameraCount, MaxPositions);
}

void MoJuWizard::CreateCycleTimers()
{
    runTimer = new QTimer(this);
    runTimer->setSingleShot(true);
    connect(runTimer, &QTimer::timeout, this, &MoJuWizard::Run);
    inputTimeoutTimer = new QTimer(this);
    connect(inputTimeoutTimer, &QTimer::timeout, this, &MoJuWizard::InCheck);
    hintTimer = new QTimer(this);
    connect(hintTimer, &QTimer::timeout, this, &MoJuWizard::SlotDrawHint);
    for (int k = 0; k < MaxPositions; ++k) {
        delayTimers[k] = new QTimer(this);
        delayTimers[k]->setInterval(DelayTickMs);
        connect(delayTimers[k], &QTimer::timeout, this, [this, k] { TimerUp(k); });
    }
}

void MoJuWizard::CreateOutputTimers()
{
    resultTimer = new QTimer(this);
    connect(resultTimer, &QTimer::timeout, this, &MoJuWizard::TimerShow);
    ngOutTimer = new QTimer(this);
    connect(ngOutTimer, &QTimer::timeout, this, &MoJuWizard::OutTimerOutNG);
    notAllowCloseTimer = new QTimer(this);
    connect(notAllowCloseTimer, &QTimer::timeout, this, &MoJuWizard::OutTimerNotAllowClose);
    notAllowEjectorTimer = new QTimer(this);
    connect(notAllowEjectorTimer, &QTimer::timeout, this, &MoJuWizard::OutTimerNotAllowThimble);
    // Inputs 3 and 4 use the first two output-4 timers.
    for (int i = 0; i < 8; ++i) {
        output4Timers[i] = new QTimer(this);
        if (i < 2)
            connect(output4Timers[i], &QTimer::timeout, this, [this, i] { cycle_->OnTimer(CycleTimer::Output4First + i); });
    }
    alarmResetTimer = new QTimer(this);
    alarmResetTimer->setSingleShot(true);
    connect(alarmResetTimer, &QTimer::timeout, this, [this] { cycle_->OnTimer(CycleTimer::AlarmReset); });
}

// ---- Kit host ----

bool MoJuWizard::GetIO(bool output, int index) const
{
    return controlPort ? controlPort->GetIO(output, index) : false;
}

// ---- Camera-view context ----

int MoJuWizard::ImageSource() const
{
    return ::ImageSource == DrawROIWidget::SourceNone ? int(LiveSource) : ::ImageSource;
}

void MoJuWizard::SetPanAnchor(int x, int y)
{
    panX = x;
    panY = y;
}

void MoJuWizard::PanImage(int x, int y)
{
    if (!(zoom.factor > 1.0))
        return;
    zoom.offsetX += x - panX;
    zoom.offsetY += y - panY;
    panX = x;
    panY = y;
    if (zoomSlider)
        zoomSlider->RestartResetTimer();
    update();
}

void MoJuWizard::SetCursorReadout(int imageX, int imageY, int)
{
    cursorX = imageX;
    cursorY = imageY;
}

QImage MoJuWizard::RecordImage() const
{
    return drawROI ? drawROI->RecordImage() : QImage();
}

int MoJuWizard::CheckPermission()
{
    return PermissionCheck::CheckPermission(SysParamLive, this, RunPasswordBox);
}

bool MoJuWizard::CheckServicePermission()
{
    return PermissionCheck::CheckServicePermission(this, RunPasswordBox);
}

// ---- Modbus ----

void MoJuWizard::WriteCountsToModbus()
{
    if (registerMap_)
        registerMap_->WriteCounts(counters, CameraCount);
}

void MoJuWizard::WriteTemperaturesToModbus()
{
    if (registerMap_)
        registerMap_->WriteTemperatures(temperatures);
}

void MoJuWizard::SlotModbusDataChange(QList<int> chg_WriteData_index, QString peer)
{
    if (modbusCommands_)
        modbusCommands_->Handle(chg_WriteData_index, peer);
}

// ---- Operator log ----

void MoJuWizard::InsertRecord(const QString &s)
{
    operatorLog_->Insert(s);
}

void MoJuWizard::ClearRecord()
{
    operatorLog_->Clear();
}

void MoJuWizard::SlotCheckDate()
{
    operatorLog_->CheckDate();
}

// ---- Zoom and events ----

void MoJuWizard::MScale(float value)
{
    zoom.Scale(value, cursorX, cursorY);
    update();
}

void MoJuWizard::MScaleSetToMin()
{
    zoomSlider->Reset();
}

void MoJuWizard::OnZoomSlider(float value)
{
    MScale(value);
}

void MoJuWizard::OnIOChange()
{
    runTimer->start(1);
}

void MoJuWizard::OnRecentNgImg(QString text)
{
    for (int c = 0; c < cameraBox->PanelCount(); ++c) {
        if (selectedCamera == CameraCount || selectedCamera == c)
            cameraBox->GetDataWidget(c)->ShowSetROITitle()->SetInfoText(text);
    }
}

bool MoJuWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        if (gpNumberInput && gpNumberInput->isVisible())
            gpNumberInput->hide();
        if (gpNumCharInput && gpNumCharInput->isVisible())
            gpNumCharInput->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void MoJuWizard::mouseReleaseEvent(QMouseEvent *event)
{
    setFocus();
    QWidget::mouseReleaseEvent(event);
}

// ---- Detection start and stop ----

void MoJuWizard::StartDetect()
{
    cycle_->StartDetect();
    SetDetectionState(DetectRunning);
}

void MoJuWizard::StartDetectHoldingClose()
{
    StartDetect();
    if (DetectionRules::StartHoldsClose(*SysParamLive)) {
        controlPort->SetOutput(DetectionRules::OutputClose, true);
        controlPort->PublishOutputs();
    }
}

void MoJuWizard::StopDetect()
{
    cycle_->StopDetect();
    SetDetectionState(DetectStopped);
}

void MoJuWizard::SetStopDetect()
{
    cycle_->SetStopDetect();
    SetDetectionState(DetectStopped);
}

bool MoJuWizard::SettingsOrEditorShown() const
{
    return (wizardPara && wizardPara->isVisible()) || (drawROI && drawROI->isVisible());
}

bool MoJuWizard::ScreenBlocksOpening() const
{
    return SettingsOrEditorShown() || (changeCamera && changeCamera->isVisible()) ||
           (ioNameWidget && ioNameWidget->isVisible());
}

void MoJuWizard::SlotStartStop()
{
    if (SettingsOrEditorShown() || viewMode == ViewNg)
        return;
    QString text;
    const bool starting = detectionState == DetectStopped;
    if (starting) {
        registerMap_->SetRunning(true);
        StartDetectHoldingClose();
        text = tr("手动设置开始检测");
    } else {
        if (DetectionRules::StopAccess(*SysParamLive) == DetectionRules::StopCheck::Permission) {
            if (CheckPermission() == 0)
                return;
        } else {
            inputbox box(1, nullptr);
            if (box.exec() != QDialog::Accepted || accessLevel == 0)
                return;
        }
        if (!Confirm(tr("确定要停止检测吗？")))
            return;
        if (SettingsOrEditorShown())
            return;
        registerMap_->SetRunning(false);
        StopDetect();
        text = tr("手动设置停止检测");
    }
    InsertRecord(text);
    for (const auto &led : DetectionRules::StartStopLeds(starting))
        SetLed(led.first, led.second);
    update();
}

void MoJuWizard::BackTrain()
{
    const DetectionRules::BackTrainOutputs outputs = DetectionRules::BackTrainOutputsFor(*SysParamLive);
    if (outputs.change) {
        controlPort->SetOutput(DetectionRules::OutputClose, false);
        if (outputs.ejectorOn)
            controlPort->SetOutput(DetectionRules::OutputEjector, true);
        controlPort->PublishOutputs();
    }
    SetDetectionState(DetectRunning);
    CheckNG(true);
    displayState = 2;
    retrainAll = true;
}

void MoJuWizard::SlotReTrain()
{
    if (ScreenBlocksOpening())
        return;
    if (CheckPermission() == 0)
        return;
    if (!Confirm(TextRow(137)) || SettingsOrEditorShown() || viewMode == ViewNg)
        return;
    viewMode = ViewNormal;
    for (int c = 0; c < CameraCount; ++c) {
        if (!cammerWidgets[c])
            continue;
        cammerWidgets[c]->overallOk = true;
        for (bool &ok : cammerWidgets[c]->roiOk)
            ok = true;
    }
    if (detectionState == DetectStopped) {
        StartDetect();
        if (DetectionRules::StartHoldsClose(*SysParamLive))
            controlPort->SetOutput(DetectionRules::OutputClose, true);
        controlPort->PublishOutputs();
        SetLed(3, 1);
    }
    SetDetectionState(DetectTraining);
    drawROI->SlotTempDeleteAll();
    for (int c = 0; c < CameraCount; ++c) {
        CammerWidget *view = cammerWidgets[c];
        if (!view)
            continue;
        for (int p = 0; p < DetectCount && p < view->positions; ++p) {
            view->trainingPending[p] = Live(Slot::PositionEnabled0 + p) != 0;
            view->ignoreMask[p].setTo(0);
            view->SaveIgnoreMask(p);
        }
    }
    InsertRecord(TextRow(139));
    SaveCameraSerials(0);
    update();
}

// ---- Layout and view ----

void MoJuWizard::UpdateZoomSliderVisibility()
{
    const int source = ::ImageSource;
    const bool single = selectedCamera != CameraCount;
    zoomSlider->setVisible(single && source != DrawROIWidget::SourceLive && source != DrawROIWidget::SourceNone);
}

void MoJuWizard::ChangeCammer()
{
    cameraBox->slotChangeCameraLayout(selectedCamera == CameraCount ? -1 : selectedCamera);
    UpdateZoomSliderVisibility();
    zoomSlider->Reset();
}

void MoJuWizard::ApplyCameraEnable()
{
    for (int c = 0; c < cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = cameraBox->GetDataWidget(c);
        const bool enabled = Live(Slot::CameraEnabled0 + c) != 0;
        panel->SetPanelEnabled(enabled);
        panel->setVisible(enabled);
    }
    cameraBox->UpdateCameraLayout();
    cameraBox->ShowAllCameras();
    selectedCamera = CameraCount;
    cameraBox->slotChangeCameraLayout(-1);
    UpdateZoomSliderVisibility();
    zoomSlider->Reset();
}

void MoJuWizard::SetViewMode(int mode)
{
    const int selection = selectedCamera == CameraCount ? -1 : selectedCamera;
    for (int c = 0; c < cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = cameraBox->GetDataWidget(c);
        panel->SetTitleMode(mode);
        panel->SelectCamera(selection);
    }
    const bool editing = mode == ViewNg || mode == ViewEdit;
    bottomBar->setVisible(!editing);
    menuBtn->SetPage(editing ? mode : 0);
}

void MoJuWizard::SetZoomSliderVisible(bool visible)
{
    zoomSlider->setVisible(visible);
}

void MoJuWizard::SlotReturn()
{
    if (SettingsOrEditorShown())
        return;
    if (CameraCount > 1) {
        selectedCamera = CameraCount;
        ChangeCammer();
    } else {
        selectedCamera = 0;
        zoom.Reset();
    }
}

void MoJuWizard::RefreshReports()
{
    for (int c = 0; c < CameraCount; ++c) {
        if (cammerWidgets[c])
            cycleHost_->SetReportItems(c, MachineCycle::ReportRows(*cammerWidgets[c], currentPosition));
    }
}

CameraReportItems MoJuWizard::ReportItems(int camera) const
{
    CameraWgt_DataWidget *panel = cameraBox ? cameraBox->GetDataWidget(camera) : nullptr;
    auto *form = panel ? panel->findChild<CameraReportForm *>(QStringLiteral("CameraReportForm")) : nullptr;
    return form ? form->Model()->Rows() : CameraReportItems();
}

// ---- Screens ----

void MoJuWizard::SlotSystemPara()
{
    if (ScreenBlocksOpening())
        return;
    // The service level lasts until the settings are opened again.
    PermissionCheck::LowerForSettingsDialog(SysParamLive, this);
    if (CheckPermission() == 0 || viewMode == ViewNg)
        return;
    *SysParamEdit = *SysParamLive;
    SystemParamDialog dialog(nullptr);
    dialog.exec();
}

void MoJuWizard::SlotAdjustArea()
{
    if (ScreenBlocksOpening() || viewMode == ViewNg)
        return;
    if (CheckPermission() == 0)
        return;
    imagePicker->SelectSource(DrawROIWidget::SourceTemplate);
    imagePicker->SelectCamera(selectedCamera);
    drawROI->EnterEdit(false);
    viewMode = ViewEdit;
    SetViewMode(ViewEdit);
}

void MoJuWizard::CheckArea(int)
{
    CheckArea();
}

void MoJuWizard::CheckArea()
{
    if (wizardPara->isVisible())
        wizardPara->hide();
    if (CheckPermission() == 0) {
        SetDetectionState(DetectRunning);
        return;
    }
    viewMode = ViewEdit;
    drawROI->EnterEdit(false);
    drawROI->hide();
    SetViewMode(ViewEdit);
    AreaCheckPending = 1;
}

void MoJuWizard::SlotShowAlarmImgae()
{
    if (ScreenBlocksOpening() || viewMode == ViewNg)
        return;
    viewMode = ViewEdit;
    drawROI->EnterEdit(false);
    drawROI->SetSourceIndex(DrawROIWidget::SourceNgRecords);
}

void MoJuWizard::SlotShowStatisticsWidget()
{
    if (Live(Slot::StatisticsScreenOn) == 0) {
        Warnbox::ShowModal(tr("生产统计未启用\n请前往高级参数设置"));
        return;
    }
    if (!TemperatureChartData::instance()->InsertsAllowed()) {
        Confirm(tr("数据还未加载完成.."), 1);
        return;
    }
    StatisticsWidget *statistics = StatisticsWidget::instance();
    statistics->ResetFilter();
    statistics->exec();
}

void MoJuWizard::SlotTemperatureChart()
{
    if (Live(Slot::TemperatureChartOn) == 0) {
        Warnbox::ShowModal(tr("温度波形图未启用\n请前往高级参数设置"));
        return;
    }
    if (!TemperatureChartData::instance()->InsertsAllowed()) {
        Confirm(QStringLiteral("数据还未加载完成.."), 1);
        return;
    }
    TemperatureChartData::instance()->chartMode = 0;
    if (!temperatureChart)
        temperatureChart = new TemperatureChartWidget(nullptr);
    temperatureChart->StartRealTime();
    temperatureChart->show();
}

void MoJuWizard::SlotHelp()
{
    helpWidget->show();
    helpWidget->raise();
}

// ---- Shutdown support ----

void MoJuWizard::FLushAll()
{
    FlushDatabases(ParameterManager::instance(), operatorLog_.get());
}

bool MoJuWizard::RebootMachine()
{
    FLushAll();
    if (RebootAfterFlush(ParameterManager::instance(), operatorLog_.get()))
        return true;
    Warnbox::ShowModal(tr("重启失败，数据库已重新打开"));
    return false;
}

bool MoJuWizard::PowerOffMachine()
{
    FLushAll();
    if (PowerOffAfterFlush(ParameterManager::instance(), operatorLog_.get()))
        return true;
    Warnbox::ShowModal(tr("关机失败，数据库已重新打开"));
    return false;
}

bool MoJuWizard::RestartProgram()
{
    FLushAll();
    if (RestartAfterFlush(ParameterManager::instance(), operatorLog_.get()))
        return true;
    Warnbox::ShowModal(tr("程序重启失败，数据库已重新打开"));
    return false;
}

void MoJuWizard::CloseCameras()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CammerWidget *view = cammerWidgets[c]) {
            view->StopGrab();
            view->CloseCamera();
        }
    }
}

void MoJuWizard::ApplyFrameRate()
{
    for (int c = 0; c < CameraCount && c < MaxCameras; ++c) {
        if (CammerWidget *view = cammerWidgets[c])
            view->SetFrameRate();
    }
}

int MoJuWizard::PictureState(int camera, int position) const
{
    if (camera < 0 || camera >= MaxCameras || position < 0 || position >= MaxPositions)
        return 0;
    return pictureState[camera][position];
}

void MoJuWizard::SetPictureState(int camera, int position, int state)
{
    if (camera >= 0 && camera < MaxCameras && position >= 0 && position < MaxPositions)
        pictureState[camera][position] = state;
}

// ---- Access, screen-off and run LED ----

void MoJuWizard::TimerLogout()
{
    inactivity->TimerLogout();
}

void MoJuWizard::TimerLCD()
{
    inactivity->TimerLCD();
}

void MoJuWizard::SlotFPS()
{
    RunLed::Tick(detectionState);
}

void MoJuWizard::SetDetectionState(int state)
{
    detectionState = state;
    if (bottomBar)
        bottomBar->SyncRunning();
}

void MoJuWizard::RefreshCameraPanels()
{
    if (!cameraBox)
        return;
    for (int c = 0; c < cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = cameraBox->GetDataWidget(c);
        if (!panel->isVisible())
            continue;
        if (CameraWgt_DataWidget_Title *title = panel->CurrentTitle())
            title->UpdateStatus();
    }
}

double MoJuWizard::DelayCountdown() const
{
    for (int k = 0; k < DetectCount && k < MaxPositions; ++k) {
        if (delayTimers[k] && delayTimers[k]->isActive())
            return remainingDelay[k];
    }
    return 0.0;
}

quint32 MoJuWizard::CameraNgCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? counters.cameraNg[camera] : 0;
}

quint32 MoJuWizard::CameraTotalCount(int camera) const
{
    return camera >= 0 && camera < MaxCameras ? counters.cameraTotal[camera] : 0;
}

void MoJuWizard::ToggleImagePicker(int y)
{
    if (!imagePicker)
        return;
    if (imagePicker->isVisible()) {
        imagePicker->hide();
        return;
    }
    imagePicker->move(0, y);
    imagePicker->setWindowModality(Qt::WindowModal);
    imagePicker->show();
}

// ---- Machine cycle ----

void MoJuWizard::Run() { cycle_->Run(); }

void MoJuWizard::TimerCheckInput0() { cycle_->TimerCheckInput(0); }
void MoJuWizard::TimerCheckInput1() { cycle_->TimerCheckInput(1); }
void MoJuWizard::TimerCheckInput2() { cycle_->TimerCheckInput(2); }
void MoJuWizard::TimerCheckInput3() { cycle_->TimerCheckInput(3); }
void MoJuWizard::TimerCheckInput4() { cycle_->TimerCheckInput(4); }
void MoJuWizard::TimerCheckInput5() { cycle_->TimerCheckInput(5); }
void MoJuWizard::TimerCheckInput6() { cycle_->TimerCheckInput(6); }
void MoJuWizard::TimerCheckInput7() { cycle_->TimerCheckInput(7); }

void MoJuWizard::ResetRun() { cycle_->ResetRun(); }

void MoJuWizard::RunAlgorithm(int camera, int detect) { cycle_->RunAlgorithm(camera, detect); }

void MoJuWizard::ReCheck() { cycle_->ReCheck(); }

void MoJuWizard::InCheck() { cycle_->InCheck(); }

void MoJuWizard::TimerUp(int value) { cycle_->TimerUp(value); }

void MoJuWizard::CheckNG(bool isClearNG) { cycle_->CheckNG(isClearNG); }

void MoJuWizard::CheckNG() { CheckNG(false); }

void MoJuWizard::TimerShow() { cycle_->TimerShow(); }

void MoJuWizard::SlotDrawHint()
{
    hintTimer->stop();
    update();
}

void MoJuWizard::OutTimerOutNG() { cycle_->verdict().OutTimerOutNG(); }

void MoJuWizard::OutTimerNotAllowClose() { cycle_->verdict().OutTimerNotAllowClose(); }

void MoJuWizard::OutTimerNotAllowThimble() { cycle_->verdict().OutTimerNotAllowThimble(); }

void MoJuWizard::SlotManualTrig(int position) { cycle_->SlotManualTrig(position); }

void MoJuWizard::CountRead() { cycle_->verdict().CountRead(); }

void MoJuWizard::CountWrite() { cycle_->verdict().CountWrite(); }

void MoJuWizard::RestartHintTimer()
{
    if (hintTimer)
        hintTimer->start(3000);
}

// Main window: construction in its fixed start-up order, the start-up pieces it calls, and teardown.
#include "mainwindow/mojuwizard.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/inactivitytimers.h"
#include "mainwindow/mainwindowcameraviewcontext.h"
#include "mainwindow/mainwindoweditorscreens.h"
#include "mainwindow/mainwindowoperatoralerts.h"
#include "mainwindow/mainwindowplantscreens.h"
#include "mainwindow/mainwindowscreenhosts.h"
#include "mainwindow/menubtnwidget.h"
#include "core/params/sysparam.h"
#include "plant/editorhost.h"
#include "plant/paramrepairnotice.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "results/screens/temperaturechartwidget.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/maintenance/settingsupdates.h"
#include "settings/maintenance/usbmaintenance.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "widgets/kitglobals.h"
#include "widgets/numberinput.h"
#include "widgets/numcharinput.h"
#include "widgets/paintwatch.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

int StartupLensFlag = 1;
MoJuWizard *MainWizard = nullptr;

namespace {
}  // namespace

MoJuWizard::MoJuWizard(QWidget *parent) : QWidget(parent)
{
    // 1. Members start as declared; the window is reachable from here on; the views' context (with the
    // hint timer of the ROI parameter sliders) and the hosts are made.
    MainWizard = this;
    KitHost::Install(this);
    WizardHost::Install(this);
    viewContext_ = std::make_unique<MainWindowCameraViewContext>(*this, ui_);
    CameraViewContext::SetCurrent(viewContext_.get());
    ScreenWidth = SharedWidth;
    ScreenHeight = SharedHeight;
    plantScreens_ = std::make_unique<MainWindowPlantScreens>(*this, View(), ui_);
    alerts_ = std::make_unique<MainWindowOperatorAlerts>(*this, ui_);
    editorScreens_ = std::make_unique<MainWindowEditorScreens>(*this, View(), ui_);
    plant_ = std::make_unique<Plant>(*plantScreens_, *alerts_, *editorScreens_);
    settingsHost_ = std::make_unique<MainWindowSettingsHost>(*this, View(), ui_);
    resultScreenHost_ = std::make_unique<MainWindowResultScreenHost>(*this);
    EditorHost::Install(plant_->editorHost());
    EditorScreens::Install(editorScreens_.get());
    EditorState::Install(&View().editor);
    SettingsHost::Install(settingsHost_.get());
    ResultScreenHost::Install(resultScreenHost_.get());

    // 2. The window takes the primary screen (1920 x 1080 without one).
    QSize screenSize(1920, 1080);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        screenSize = screen->geometry().size();
    setFixedSize(screenSize);

    // 3. The plant starts (Plant::Start): the result statistics store (a box, then a reboot, when it cannot
    // open), the operator log at the window's access level (the camera binding writes its lines there
    // too), its start-up copies of the record, the IO port (its first word forbids the mould close), Modbus
    // (serving nothing yet) and the day checks; then the window's steps 4 to 7, while the cameras open.
    plant_->Start(*SysParamLive, [this] { return accessLevel_; }, [this] {
        // 4. The shared warning box tells the operator that start-up runs.
        gpWarnbox = new Warnbox(nullptr);
        gpWarnbox->setWindowFlags(gpWarnbox->windowFlags() | Qt::FramelessWindowHint);
        gpWarnbox->setText(tr("系统正在初始化，请稍后......"));
        gpWarnbox->show();
        QCoreApplication::processEvents();

        // 5. The access and screen timers (the plant made the cycle's timers).
        ui_.inactivity = new InactivityTimers(this);

        // 6. The window's start-up copy of the record (a change needs a restart).
        // In 64 bits: a stored INT_MIN must not overflow.
        StartupLensFlag = int(qBound<qint64>(INT_MIN, 1 - qint64(Live(Slot::LensOptimisationOff)), INT_MAX));

        // 7. The shared confirmation box and the keypads.
        gpTipbox = new tipbox(2, nullptr, 600, 420);
        gpTipbox->hide();
        CreateKeypads();
    });
    // 8. Then the plant's cameras: every device of every camera class, the devices found or the simulated
    // ones when none opens, the plant's station of each; the counters from "count.txt"; Modbus serves
    // from here on, with the stopped state, the parameter group and the counters filled in, also while a
    // question of the start waits.

    // 9. Layout: cameras and side menu above the bottom bar.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);
    QList<CameraStation *> stations;
    for (int c = 0; c < OpenedCameras.size(); ++c)
        stations.append(plant_->Station(c));
    ui_.cameraBox = new CameraWgtBox(OpenedCameras, this, stations);
    for (int c = 0; c < MaxCameras; ++c)
        ui_.cammerWidgets[c] = ui_.cameraBox->GetCammerWidget(c);
    row->addWidget(ui_.cameraBox, 1);
    ui_.imagePicker = new ImagePickForm(nullptr);
    ui_.imagePicker->hide();
    ui_.menuBtn = new MenuBtnWidget(this);
    ui_.drawROI = ui_.menuBtn->drawROI();
    connect(ui_.imagePicker, &ImagePickForm::sourceChange, ui_.drawROI, &DrawROIWidget::SlotChangeSource);
    connect(ui_.imagePicker, &ImagePickForm::cameraChange, ui_.drawROI, &DrawROIWidget::SlotChangeCamera);
    connect(ui_.imagePicker, &ImagePickForm::detectChange, ui_.drawROI, &DrawROIWidget::SlotChangeDetect);
    connect(ui_.imagePicker, &ImagePickForm::imageChange, ui_.drawROI, &DrawROIWidget::SlotTempList);
    connect(ui_.drawROI, &DrawROIWidget::recentNgImg, this, &MoJuWizard::OnRecentNgImg);
    row->addWidget(ui_.menuBtn);
    ui_.bottomBar = new DottomDockWidget(this);
    ui_.bottomBar->setObjectName(QStringLiteral("pWgtDottomDock"));
    column->addWidget(ui_.bottomBar);

    // 10. Stored camera serials against what was found.
    CheckCameraBinding();

    // 11. Settings screens, zoom slider.
    CreateScreens();

    // 12. Camera panels by their enable switches, all cameras shown.
    ApplyCameraEnable();

    // 13. The plant runs (Plant::StartRunning): every picture state cleared; the picture, template and
    // capture folders; the pending pictures of every camera and position; the image saver; all LEDs dark.
    // Detection runs, unless PARAM.db gave no record or a repair of it recovered nothing (nothing is
    // judged and the machine is held) or the run before restarted while the machine was held (it stays
    // held as by an NG stop). The cycle runs: no NG output pending, no position queued, the next verdict
    // counted; its first step 5 ms after construction; output changes restart it; the day check, the run
    // LED and the cycle clock start. The operator log notes the start with the number of cameras and what
    // start-up found of PARAM.db; the cameras' frame rate; Modbus: running, parameter group, counters;
    // the operator-log lines of a group switch a cut start left untold (a record start-up did not act on,
    // a switch this start finished, naming who asked for it, an index that could not be stored).
    const Plant::StartNotices notices = plant_->StartRunning();

    // 14. The window filters its own presses for the keypads; the start-up notice goes; the screen-off
    // timer; the shared confirmation box stays on top; the keypads live in the window.
    installEventFilter(this);
    gpWarnbox->hide();
    ui_.inactivity->StartScreenOff();
    gpTipbox->setWindowFlags(gpTipbox->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    if (gpNumberInput)
        gpNumberInput->setParent(this);
    if (gpNumCharInput)
        gpNumCharInput->setParent(this);

    // 15. What start-up found, in boxes: PARAM.db's repairs, the machine held for PARAM.db, a group-switch
    // record start-up did not act on (its box stays until the operator closes it).
    lostRecord_ = notices.lost;
    unusableRecordText_ = notices.heldText;
    TellParamRepairs(notices.repaired);
    if (plant_->HeldWithoutRecord())
        ShowUnusableRecord();
    if (!notices.refusedGroup.isEmpty()) {
        auto *box = new Warnbox(nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setText(notices.refusedGroup);
        connect(this, &QObject::destroyed, box, &QObject::deleteLater);
        box->show();
    }

    // 16. The operator-log line of a factory restore whose archive a cut start placed untold.
    const QString installFolder = SettingsUpdates::InstallFolder();
    if (UsbMaintenance::FactoryRestoreUntold(installFolder)) {
        plant_->InsertRecord(SettingsUpdates::FactoryRestoreText(UsbMaintenance::Outcome::Done));
        UsbMaintenance::FactoryRestoreTold(installFolder);
    }
}

void MoJuWizard::ShowUnusableRecord()
{
    if (!unusableRecordBox_ && !lostRecord_.isEmpty()) {
        // The factory set can be confirmed here; a restored group or areas taught again end the hold too.
        auto *box = new tipbox(2, nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setText(unusableRecordText_);
        connect(this, &QObject::destroyed, box, &QObject::deleteLater);
        connect(box, &QDialog::accepted, this, [this] {
            if (plant_->ReleaseLostRecordHold(TextRow(654)))
                lostRecord_.clear();
        });
        const QStringList names = ParamRepairNote::Names(lostRecord_);
        PaintWatch::Once(box, [names] { ParamRepairNotice(nullptr).Shown(names); });
        unusableRecordBox_ = box;
    }
    if (!unusableRecordBox_) {
        auto *box = new Warnbox(nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setText(unusableRecordText_);
        connect(this, &QObject::destroyed, box, &QObject::deleteLater);
        unusableRecordBox_ = box;
    }
    unusableRecordBox_->show();
}

// A damaged PARAM.db that a start repaired is told on screen (the plant wrote its operator-log line); the
// note of it goes only once a box naming it was painted, so a start cut off meanwhile tells the rest at the
// next start.
void MoJuWizard::TellParamRepairs(const QStringList &damaged)
{
    if (damaged.isEmpty())
        return;
    auto *box = new Warnbox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(tr("参数数据库已损坏，已移至%1。\n已恢复其中可读取的参数，请检查设置。").arg(damaged.join(QStringLiteral(", "))));
    connect(this, &QObject::destroyed, box, &QObject::deleteLater);
    PaintWatch::Once(box, [damaged] { ParamRepairNotice(nullptr).Shown(damaged); });
    box->show();
}

MoJuWizard::~MoJuWizard()
{
    for (const QMetaObject::Connection &connection : keypadConnections_)
        disconnect(connection);
    delete ui_.imagePicker;
    delete ui_.temperatureChart;
    delete gpWarnbox;
    gpWarnbox = nullptr;
    delete gpTipbox;
    gpTipbox = nullptr;
    KitHost::Install(nullptr);
    CameraViewContext::SetCurrent(nullptr);
    if (MainWizard == this)
        MainWizard = nullptr;
}

int MoJuWizard::Live(int slot)
{
    return SysParamLive->slot[slot];
}

bool MoJuWizard::Confirm(const QString &text, int buttons, int width, int height)
{
    tipbox box(buttons, nullptr, width, height);
    box.setText(text);
    return box.exec() != 0;
}

// ---- Start-up pieces ----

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
        if (Confirm(TextRow(134), 2, width(), height()))
            SaveCameraSerials(1);
        return;
    }
    const int stored = Live(Slot::CameraSerialCount);
    if (stored <= 0 || stored == CameraInfoList.size())
        return;
    if (!Confirm(TextRow(360)))
        return;
    SaveCameraSerials(1);
    plant_->RebootMachine();
}

// Main window: building the screens, the camera layout and view modes, and opening the screens.
#include "mainwindow/mojuwizard.h"

#include <QPushButton>
#include <QSlider>

#include "mainwindow/dottomdock_describe.h"
#include "mainwindow/dottomdock_describe_first.h"
#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/longpressfilter.h"
#include "mainwindow/main_menubtnwidget.h"
#include "mainwindow/menubtnwidget.h"
#include "mainwindow/permissioncheck.h"
#include "core/params/sysparam.h"
#include "results/screens/statisticswidget.h"
#include "results/screens/temperaturechartwidget.h"
#include "results/temperaturechartdata.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "settings/io/customionamewidget.h"
#include "settings/pages/hardwareconfigurationwidget.h"
#include "settings/pages/helpwidget.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/widgetchangecamera.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title.h"
#include "vision/view/camerawgt_datawidget_title_setroi.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "widgets/floatslider.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

namespace {
// The slider is centred in the shared width of 1818: 409 + 1000 / 2 = 909 = 1818 / 2. Its lower
// edge, 942 + 35 = 977, stays 40 pixels above the shared height of 1017.
constexpr int ZoomSliderX = 409;
constexpr int ZoomSliderY = 942;
constexpr int ZoomSliderWidth = 1000;
constexpr int ZoomSliderHeight = 35;
}  // namespace

// Runs after the bottom bar and the side menu exist, because their clock and logo are connected
// here, and before ApplyCameraEnable, which uses the zoom slider. The screens are children of the
// window, which deletes them with itself.
void MoJuWizard::CreateScreens()
{
    ui_.wizardPara = new WizardParaWidget(this);
    ui_.helpWidget = new HelpWidget(this);
    ui_.changeCamera = new WidgetChangeCamera(this);
    ui_.ioNameWidget = new CustomIONameWidget(this);
    // Depends on the wizard made above, whose steps screen is handed over here.
    ui_.ioNameWidget->SetStepsScreen(ui_.wizardPara->StepsScreen());
    ui_.ioNameWidget->LoadNames();
    // A child made before its window is first shown would appear together with it, so the screens
    // are hidden explicitly.
    ui_.ioNameWidget->hide();
    ui_.zoomSlider = new FloatSlider(this);
    ui_.zoomSlider->setGeometry(ZoomSliderX, ZoomSliderY, ZoomSliderWidth, ZoomSliderHeight);
    ui_.zoomSlider->setScale(100);
    ui_.zoomSlider->slider()->setRange(100, 500);
    // Connected after the range is set, so a value change caused by setRange does not reach MScale
    // during construction.
    connect(ui_.zoomSlider, &FloatSlider::updateValue, this, &MoJuWizard::MScale);
    ui_.hardwareConfig = new HardwareConfigurationWidget(this);
    ui_.hardwareConfig->hide();
    // The hidden service screens: a long press on the bottom bar's clock opens the hardware page (the
    // wizard's door), the logo of the side menu opens the help.
    auto *clockPress = new LongPressFilter(ui_.bottomBar->describe()->part1());
    // The hardware page is the context object, so the connection ends with that page and the
    // lambda cannot run on a deleted one.
    connect(clockPress, &LongPressFilter::longPressed, ui_.hardwareConfig, [this] {
        ui_.hardwareConfig->show();
        ui_.hardwareConfig->raise();
    });
    connect(ui_.menuBtn->mainMenu()->logoButton(), &QPushButton::clicked, this, &MoJuWizard::SlotHelp);
    ui_.helpWidget->hide();
    ui_.wizardPara->hide();
    ui_.changeCamera->hide();
}

// ---- Layout and view ----

void MoJuWizard::UpdateZoomSliderVisibility()
{
    const int source = ::ImageSource;
    // A selection equal to CameraCount means all cameras: with four cameras, 0 to 3 select one and
    // 4 selects all.
    const bool single = View().selectedCamera != CameraCount;
    ui_.zoomSlider->setVisible(single && source != DrawROIWidget::SourceLive && source != DrawROIWidget::SourceNone);
}

void MoJuWizard::ChangeCammer()
{
    const int selected = View().selectedCamera;
    // The camera box expects -1 for all cameras, so the CameraCount marker is translated here.
    ui_.cameraBox->slotChangeCameraLayout(selected == CameraCount ? -1 : selected);
    UpdateZoomSliderVisibility();
    ui_.zoomSlider->Reset();
}

void MoJuWizard::ApplyCameraEnable()
{
    for (int c = 0; c < ui_.cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = ui_.cameraBox->GetDataWidget(c);
        // The switches lie in consecutive slots from 192, so panel 2 reads slot 194.
        const bool enabled = Live(Slot::CameraEnabled0 + c) != 0;
        panel->SetPanelEnabled(enabled);
        panel->setVisible(enabled);
    }
    // The layout is computed after the loop, once the panels carry their new enable state.
    ui_.cameraBox->UpdateCameraLayout();
    ui_.cameraBox->ShowAllCameras();
    // Must precede UpdateZoomSliderVisibility, which reads the selection; with all cameras
    // selected it hides the slider.
    View().selectedCamera = CameraCount;
    ui_.cameraBox->slotChangeCameraLayout(-1);
    UpdateZoomSliderVisibility();
    ui_.zoomSlider->Reset();
}

void MoJuWizard::SetViewMode(int mode)
{
    const int selection = View().selectedCamera == CameraCount ? -1 : View().selectedCamera;
    for (int c = 0; c < ui_.cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = ui_.cameraBox->GetDataWidget(c);
        panel->SetTitleMode(mode);
        panel->SelectCamera(selection);
    }
    // The NG and editing views give the side menu their own mode and hide the bottom bar. Other
    // modes pass 0: the result view's own 1 would leave the editor column in place, while 0 brings
    // back the main menu.
    const bool editing = mode == CycleState::ViewNg || mode == CycleState::ViewEdit;
    ui_.bottomBar->setVisible(!editing);
    ui_.menuBtn->SetPage(editing ? mode : 0);
}

void MoJuWizard::SlotReturn()
{
    if (SettingsOrEditorShown())
        return;
    // With several cameras, returning shows them all. With a single one, index 0 stays selected,
    // since 1 would equal CameraCount and mean all; there the zoom is reset directly in the view
    // state.
    if (CameraCount > 1) {
        View().selectedCamera = CameraCount;
        ChangeCammer();
    } else {
        View().selectedCamera = 0;
        View().zoom.Reset();
    }
}

void MoJuWizard::RefreshCameraPanels()
{
    // The box is null until the layout step of the constructor, which comes after the plant has
    // started.
    if (!ui_.cameraBox)
        return;
    for (int c = 0; c < ui_.cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = ui_.cameraBox->GetDataWidget(c);
        // Hidden panels are skipped, so a disabled camera costs no status update.
        if (!panel->isVisible())
            continue;
        if (CameraWgt_DataWidget_Title *title = panel->CurrentTitle())
            title->UpdateStatus();
    }
}

void MoJuWizard::OnRecentNgImg(QString text)
{
    for (int c = 0; c < ui_.cameraBox->PanelCount(); ++c) {
        // With all cameras shown, each panel gets the text; otherwise just the selected one does.
        if (View().selectedCamera == CameraCount || View().selectedCamera == c)
            ui_.cameraBox->GetDataWidget(c)->ShowSetROITitle()->SetInfoText(text);
    }
}

// ---- Screens ----

void MoJuWizard::SlotSystemPara()
{
    if (ScreenBlocksOpening())
        return;
    // The service level lasts until the settings are opened again.
    PermissionCheck::LowerForSettingsDialog(SysParamLive, this);
    // The level is lowered before this check, so an earlier service login does not carry over. The
    // view mode is tested last because a password box may have been open in between.
    if (CheckPermission() == 0 || plant_->State().viewMode == CycleState::ViewNg)
        return;
    *SysParamEdit = *SysParamLive;
    // The live record was copied first, so values left in SysParamEdit by an earlier opening are
    // gone before the dialog is built.
    SystemParamDialog dialog(nullptr);
    dialog.exec();
}

void MoJuWizard::SlotAdjustArea()
{
    if (ScreenBlocksOpening() || plant_->State().viewMode == CycleState::ViewNg)
        return;
    if (CheckPermission() == 0)
        return;
    // The picker's signals are connected to the editor, so source and camera are chosen before
    // editing is entered.
    ui_.imagePicker->SelectSource(DrawROIWidget::SourceTemplate);
    ui_.imagePicker->SelectCamera(View().selectedCamera);
    ui_.drawROI->EnterEdit(false);
    plant_->ShowEditingView();
    // This changes the widgets alone; the plant is told of the editing view by the call above.
    SetViewMode(CycleState::ViewEdit);
}

void MoJuWizard::SlotShowStatisticsWidget()
{
    // Read from the live record at each press, so a changed switch counts at the next press.
    if (Live(Slot::StatisticsScreenOn) == 0) {
        Warnbox::ShowModal(tr("生产统计未启用\n请前往高级参数设置"));
        return;
    }
    if (!TemperatureChartData::instance()->InsertsAllowed()) {
        Confirm(tr("数据还未加载完成.."), 1);
        return;
    }
    StatisticsWidget *statistics = StatisticsWidget::instance();
    // The instance is shared between openings, so a filter from the last one would otherwise
    // remain.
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
        Confirm(tr("数据还未加载完成.."), 1);
        return;
    }
    TemperatureChartData::instance()->chartMode = 0;
    // Made on first use and kept for later openings. It has no parent, so the window's destructor
    // deletes it explicitly.
    if (!ui_.temperatureChart)
        ui_.temperatureChart = new TemperatureChartWidget(nullptr);
    ui_.temperatureChart->StartRealTime();
    ui_.temperatureChart->show();
}

void MoJuWizard::SlotHelp()
{
    // The pages end where the bottom bar begins: its lamps stay whole while the operator reads.
    QRect place(0, 0, ScreenWidth, ScreenHeight);
    // mapTo gives the bar's top in window coordinates; 0 stands for a missing or hidden bar and
    // leaves the full height.
    const int barTop = ui_.bottomBar && ui_.bottomBar->isVisible() ? ui_.bottomBar->mapTo(this, QPoint()).y() : 0;
    // For a height of 1017 the bottom row is 1016; with the bar starting at 980 it becomes 979,
    // the last row above the bar.
    if (barTop > 0)
        place.setBottom(qMin(place.bottom(), barTop - 1));
    ui_.helpWidget->setGeometry(place);
    ui_.helpWidget->show();
    // Screens created after the help page lie above it in stacking order, so it is brought to the
    // front.
    ui_.helpWidget->raise();
}

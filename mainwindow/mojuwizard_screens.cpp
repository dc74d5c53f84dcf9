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
#include "widgets/warnbox.h"

namespace {
constexpr int ZoomSliderX = 409;
constexpr int ZoomSliderY = 942;
constexpr int ZoomSliderWidth = 1000;
constexpr int ZoomSliderHeight = 35;
}  // namespace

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
    connect(zoomSlider, &FloatSlider::updateValue, this, &MoJuWizard::MScale);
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

// ---- Layout and view ----

void MoJuWizard::UpdateZoomSliderVisibility()
{
    const int source = ::ImageSource;
    const bool single = View().selectedCamera != CameraCount;
    zoomSlider->setVisible(single && source != DrawROIWidget::SourceLive && source != DrawROIWidget::SourceNone);
}

void MoJuWizard::ChangeCammer()
{
    const int selected = View().selectedCamera;
    cameraBox->slotChangeCameraLayout(selected == CameraCount ? -1 : selected);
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
    View().selectedCamera = CameraCount;
    cameraBox->slotChangeCameraLayout(-1);
    UpdateZoomSliderVisibility();
    zoomSlider->Reset();
}

void MoJuWizard::SetViewMode(int mode)
{
    const int selection = View().selectedCamera == CameraCount ? -1 : View().selectedCamera;
    for (int c = 0; c < cameraBox->PanelCount(); ++c) {
        CameraWgt_DataWidget *panel = cameraBox->GetDataWidget(c);
        panel->SetTitleMode(mode);
        panel->SelectCamera(selection);
    }
    const bool editing = mode == CycleState::ViewNg || mode == CycleState::ViewEdit;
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
        View().selectedCamera = CameraCount;
        ChangeCammer();
    } else {
        View().selectedCamera = 0;
        View().zoom.Reset();
    }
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

void MoJuWizard::ToggleImagePicker(int y)
{
    if (!imagePicker)
        return;
    if (imagePicker->isVisible()) {
        imagePicker->hide();
        return;
    }
    imagePicker->move(0, y);
    // Not window-modal: tied to this window on showing, it would block it, and the camera title's next
    // press, which hides the picker, would never arrive.
    imagePicker->show();
}

void MoJuWizard::OnRecentNgImg(QString text)
{
    for (int c = 0; c < cameraBox->PanelCount(); ++c) {
        if (View().selectedCamera == CameraCount || View().selectedCamera == c)
            cameraBox->GetDataWidget(c)->ShowSetROITitle()->SetInfoText(text);
    }
}

// ---- Screens ----

void MoJuWizard::SlotSystemPara()
{
    if (ScreenBlocksOpening())
        return;
    // The service level lasts until the settings are opened again.
    PermissionCheck::LowerForSettingsDialog(SysParamLive, this);
    if (CheckPermission() == 0 || plant_->State().viewMode == CycleState::ViewNg)
        return;
    *SysParamEdit = *SysParamLive;
    SystemParamDialog dialog(nullptr);
    dialog.exec();
}

void MoJuWizard::SlotAdjustArea()
{
    if (ScreenBlocksOpening() || plant_->State().viewMode == CycleState::ViewNg)
        return;
    if (CheckPermission() == 0)
        return;
    imagePicker->SelectSource(DrawROIWidget::SourceTemplate);
    imagePicker->SelectCamera(View().selectedCamera);
    drawROI->EnterEdit(false);
    plant_->ShowEditingView();
    SetViewMode(CycleState::ViewEdit);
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
        Confirm(tr("数据还未加载完成.."), 1);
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

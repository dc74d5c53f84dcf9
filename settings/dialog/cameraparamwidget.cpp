// Camera tab: per-camera values pushed at once, the rest stored on OK.
#include "settings/dialog/cameraparamwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/dialog/widgetchangecamera.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/editbox.h"
#include "widgets/stylehelpers.h"

namespace {
// Slot of each switch (per-camera ones give their camera-0 slot).
const int SwitchSlots[CameraParamWidget::SwitchCount] = {209, 191, Slot::ColourMode0, 190, 321, 169, 165, 166, 167,
                                                         168, 210, 211, 214, 212, 213, 179, 180,
                                                         Slot::MirrorHorizontal0, Slot::MirrorVertical0, 320};
const int FieldBases[5] = {Slot::Exposure0, Slot::Gain0, Slot::Sharpness0, Slot::Contrast0, Slot::Gamma0};
}  // namespace

CameraParamWidget::CameraParamWidget(QWidget *dialog) : TabParamWidget(dialog), dialog_(dialog)
{
    SettingsHost *host = SettingsHost::Instance();
    if (host->SelectedCamera() >= CameraCount || host->SelectedCamera() < 0)
        host->SetSelectedCamera(0);
    host->ChangeCammer();
    camera_ = host->SelectedCamera();

    title_ = new QLabel(this);
    title_->setFixedHeight(50);
    enable_ = new CheckBox(this, tr("启用"));
    enable_->setFixedWidth(110);
    restore_ = new ColorButton(TextRow(526), this, 0);
    restore_->setObjectName(QStringLiteral("pCButtonRestoreDefaultSettings"));
    autoExposure_ = new ColorButton(TextRow(500), this, 0);
    autoExposure_->setObjectName(QStringLiteral("pCButtonOpenAutoExposeTime"));
    showMode_ = new ColorButton(TextRow(300), this, 0);
    showMode_->setObjectName(QStringLiteral("pCButtonShowMode"));
    nextCamera_ = new ColorButton(TextRow(163), this, 0);
    nextCamera_->setObjectName(QStringLiteral("pCButtonCamera"));
    for (ColorButton *b : {restore_, autoExposure_, showMode_, nextCamera_})
        b->setFixedSize(170, 50);

    fields_[FieldExposure] = new EditBox(1, 100, this, QString());
    fields_[FieldGain] = new EditBox(0, 64, this, QString());
    fields_[FieldSharpness] = new EditBox(0, 100, this, QString());
    fields_[FieldContrast] = new EditBox(0, 200, this, QString());
    fields_[FieldGamma] = new EditBox(0, 250, this, QString());
    fields_[FieldSpeed] = new EditBox(0, 32, this, TextRow(244));
    for (int i = 0; i < 5; ++i)
        connect(fields_[i], &EditBox::valueChanged, this, [this, i](int value) { FieldChanged(i, value); });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(50, 0, 0, 0);
    buttons->addWidget(enable_);
    for (ColorButton *b : {restore_, autoExposure_, showMode_, nextCamera_})
        buttons->addWidget(b);
    buttons->addStretch();

    orderLabel_ = new QLabel(TextRow(396), this);
    order_ = new ColorButton(tr("排序"), this, 0);
    order_->setFixedSize(170, 50);
    auto *orderRow = new QHBoxLayout;
    orderRow->addStretch();
    orderRow->addWidget(orderLabel_);
    orderRow->addSpacing(10);
    orderRow->addWidget(order_);

    auto *left = new QVBoxLayout;
    left->addWidget(title_);
    left->addLayout(buttons);
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(20);
    for (EditBox *f : fields_)
        fieldColumn->addWidget(f);
    left->addLayout(fieldColumn);
    left->addSpacing(40);
    left->addLayout(orderRow);
    left->addStretch();

    const QString texts[SwitchCount] = {
        TextRow(388), TextRow(337), TextRow(270), TextRow(271), TextRow(519), TextRow(200), TextRow(196),
        TextRow(197), TextRow(198), TextRow(199), TextRow(390), TextRow(391), TextRow(397), TextRow(520),
        TextRow(570), TextRow(582), TextRow(583), tr("水平镜像"), tr("垂直镜像"), tr("连续采集定时检测")};
    auto *columnA = new QVBoxLayout;
    columnA->setSpacing(15);
    columnA->setContentsMargins(40, 0, 0, 0);
    auto *columnB = new QVBoxLayout;
    columnB->setSpacing(15);
    columnB->setContentsMargins(40, 0, 0, 0);
    for (int i = 0; i < SwitchCount; ++i) {
        switches_[i] = new CheckBox(this, texts[i]);
        (i <= A17 ? columnA : columnB)->addWidget(switches_[i]);
    }
    columnB->addStretch();
    switchHeading_ = SettingsLayout::Heading(tr("参数开关"), this);
    auto *switchColumns = new QHBoxLayout;
    switchColumns->addLayout(columnA);
    switchColumns->addLayout(columnB);
    auto *right = new QVBoxLayout;
    right->addWidget(switchHeading_);
    right->addLayout(switchColumns);
    right->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(20);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(enable_, &QCheckBox::toggled, this,
            [this](bool on) { SysParamEdit->slot[Slot::CameraEnabled0 + camera_] = on ? 1 : 0; });
    connect(switches_[A3], &QCheckBox::toggled, this,
            [this](bool on) { SysParamEdit->slot[Slot::ColourMode0 + camera_] = on ? 1 : 0; });
    auto mirror = [this](int base, bool on) {
        SysParamEdit->slot[base + camera_] = on ? 1 : 0;
        if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_))
            view->SetMirror(true);
    };
    connect(switches_[B1], &QCheckBox::toggled, this, [mirror](bool on) { mirror(Slot::MirrorHorizontal0, on); });
    connect(switches_[B2], &QCheckBox::toggled, this, [mirror](bool on) { mirror(Slot::MirrorVertical0, on); });
    connect(switches_[A1], &QCheckBox::stateChanged, this, [](int state) {
        SysParamEdit->slot[Slot::AutoWideDynamic] = state;
        for (int c = 0; c < CameraCount; ++c) {
            if (CameraLink *view = SettingsHost::Instance()->CameraView(c))
                view->SetAutoWDR(true);
        }
    });
    connect(restore_, &QPushButton::clicked, this, &CameraParamWidget::SlotRestoreDefaults);
    connect(autoExposure_, &QPushButton::clicked, this, &CameraParamWidget::SlotOneKeyExposure);
    connect(showMode_, &QPushButton::clicked, this, &CameraParamWidget::SlotChangeShowMode);
    connect(nextCamera_, &QPushButton::clicked, this, &CameraParamWidget::NextCamera);
    connect(order_, &QPushButton::clicked, this, &CameraParamWidget::SlotCameraOrder);

    QString sheet;
    sheet += SettingsLayout::IconButtonRule(restore_->objectName(), QStringLiteral(":/Resume.png"), 40, 20);
    sheet += SettingsLayout::IconButtonRule(autoExposure_->objectName(), QStringLiteral(":/Exposure.png"), 40, 20);
    sheet += SettingsLayout::IconButtonRule(showMode_->objectName(), QStringLiteral(":/Display.png"), 40, 20);
    sheet += SettingsLayout::IconButtonRule(nextCamera_->objectName(), QStringLiteral(":/CameraSwitch.png"), 40, 20);
    for (QWidget *button : {static_cast<QWidget *>(restore_), static_cast<QWidget *>(autoExposure_),
                            static_cast<QWidget *>(showMode_), static_cast<QWidget *>(nextCamera_)})
        SettingsLayout::KeepCaptionOffIcon(button, 40);
    ApplyBaseStyleSheet(this, sheet);

    ApplyCameraKind();
    SlotChangeShowMode();
}

int CameraParamWidget::FieldBase(int index) const
{
    // A thermal camera's temperature range is kept in its own slots (64 on, 0 to 2); slot 24+c stays the
    // contrast of the record.
    if (index == FieldContrast && thermal_)
        return Slot::ThermalTempSetting0;
    return FieldBases[index];
}

void CameraParamWidget::ApplyCameraKind()
{
    const bool thermal = SettingsHost::Instance()->CameraIsThermal(camera_);
    thermal_ = thermal;
    title_->setText(tr("%1 号相机").arg(camera_ + 1));
    const QString thermalLabels[5] = {tr("发射率"), tr("反射温度"), tr("大气温度"), tr("温度范围"), tr("目标距离")};
    const QString labels[5] = {tr("曝光时间"), tr("增益调节"), tr("清晰度"), tr("真实度"), tr("Gamma")};
    for (int i = 0; i < 5; ++i)
        fields_[i]->setText(thermal ? thermalLabels[i] : labels[i]);
    fields_[FieldContrast]->SetRange(0, thermal ? 2 : 200);
    for (int i : {FieldExposure, FieldGain, FieldSharpness, FieldSpeed})
        fields_[i]->setVisible(!thermal);
}

void CameraParamWidget::FieldChanged(int index, int value)
{
    SysParamEdit->slot[FieldBase(index) + camera_] = value;
    CameraLink *view = SettingsHost::Instance()->CameraView(camera_);
    if (!view)
        return;
    switch (index) {
    case FieldExposure: view->SetExposure(true); break;
    case FieldGain: view->SetGain(true); break;
    case FieldSharpness: view->SetSharpness(true); break;
    case FieldContrast:
        if (!thermal_)
            view->SetContrast(true);
        break;
    case FieldGamma: view->SetGamma(true); break;
    default: break;
    }
}

void CameraParamWidget::SetPerCameraControls()
{
    const SysParam &r = *SysParamEdit;
    enable_->setChecked(r.slot[Slot::CameraEnabled0 + camera_] != 0);
    switches_[B1]->setChecked(r.slot[Slot::MirrorHorizontal0 + camera_] != 0);
    switches_[B2]->setChecked(r.slot[Slot::MirrorVertical0 + camera_] != 0);
    switches_[A3]->setChecked(r.slot[Slot::ColourMode0 + camera_] != 0);
}

void CameraParamWidget::LoadFromRecord()
{
    const SysParam &r = *SysParamEdit;
    title_->setText(tr("%1 号相机").arg(camera_ + 1));
    bool blocked[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        blocked[i] = fields_[i]->blockSignals(true);
    for (int i = 0; i < 5; ++i)
        fields_[i]->setValue(r.slot[FieldBase(i) + camera_]);
    fields_[FieldSpeed]->setValue(r.slot[Slot::FrameRateIndex]);
    for (int i = 0; i < FieldCount; ++i)
        fields_[i]->blockSignals(blocked[i]);
    enable_->setChecked(r.slot[Slot::CameraEnabled0 + camera_] != 0);
    for (int i = 0; i < SwitchCount; ++i) {
        int slot = SwitchSlots[i];
        if (i == A3 || i == B1 || i == B2)
            slot += camera_;
        switches_[i]->setChecked(r.slot[slot] != 0);
    }
}

void CameraParamWidget::StoreToRecord()
{
    SysParam &r = *SysParamEdit;
    r.slot[Slot::FrameRateIndex] = fields_[FieldSpeed]->value();
    for (int i = 0; i < SwitchCount; ++i) {
        if (i == A3 || i == B1 || i == B2 || i == A6)
            continue;
        r.slot[SwitchSlots[i]] = switches_[i]->isChecked() ? 1 : 0;
    }
    // The spot kinds show their details.
    for (int slot : {166, 211, 210, 212, 213}) {
        if (r.slot[slot] != 0)
            switches_[A6]->setChecked(true);
    }
    r.slot[Slot::ShowDetails] = switches_[A6]->isChecked() ? 1 : 0;
}

void CameraParamWidget::NextCamera()
{
    SettingsHost *host = SettingsHost::Instance();
    camera_ = camera_ + 1 >= CameraCount ? 0 : camera_ + 1;
    host->SetSelectedCamera(camera_);
    host->ChangeCammer();
    ApplyCameraKind();
    const SysParam &r = *SysParamEdit;
    for (int i = 0; i < 5; ++i)
        fields_[i]->setValue(r.slot[FieldBase(i) + camera_]);
    SetPerCameraControls();
    update();
}

void CameraParamWidget::SlotRestoreDefaults()
{
    if (!SettingsMaintenance::Ask(TextRow(527)))
        return;
    if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_))
        view->LoadUserSet();
    const SysParam &r = *SysParamEdit;
    for (int i = 0; i < 5; ++i)
        fields_[i]->setValue(r.slot[FieldBase(i) + camera_]);
    fields_[FieldSpeed]->setValue(r.slot[Slot::FrameRateIndex]);
}

void CameraParamWidget::SlotOneKeyExposure()
{
    // A camera that is not open is left alone, as every other push of this tab.
    CameraLink *view = SettingsHost::Instance()->CameraView(camera_);
    if (view && view->cameraOpen)
        SettingsHost::Instance()->OneKeyExposure(camera_);
}

void CameraParamWidget::SlotCameraOrder()
{
    WidgetChangeCamera order(dialog_);
    order.exec();
}

void CameraParamWidget::SlotChangeShowMode()
{
    simple_ = simple_ ? 0 : 1;
    const bool full = simple_ == 0;
    showMode_->setText(TextRow(full ? 300 : 299));
    for (int i = A1; i <= B2; ++i)
        switches_[i]->setVisible(full);
    switchHeading_->setVisible(full);
    orderLabel_->setVisible(full);
    order_->setVisible(full);
    title_->setStyleSheet(full ? QStringLiteral("QLabel{color: #2687F2;background-color:transparent;}")
                               : QStringLiteral("QLabel{color: transparent;background-color:transparent;}"));
    emit showModeChange(simple_);
}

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
#include "settings/dialog/settingrows.h"
#include "settings/dialog/widgetchangecamera.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/captionfit.h"
#include "widgets/editbox.h"
#include "widgets/stylehelpers.h"

namespace {
// The image value fields in screen order, one row each (its slot is camera 0's, camera c's is + c).
const SettingRow &ValueRow(int index)
{
    return *(SettingRows::CameraValues().begin() + index);
}
}  // namespace

CameraParamWidget::CameraParamWidget(QWidget *dialog)
    : TabParamWidget(dialog), dialog_(dialog), controls_(SettingRows::Camera())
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

    for (int i = 0; i < FieldSpeed; ++i) {
        Q_ASSERT(ValueRow(i).place == SettingRows::CameraValueColumn);
        fields_[i] = new EditBox(ValueRow(i).low, ValueRow(i).high, this, QString());
        connect(fields_[i], &EditBox::valueChanged, this, [this, i](int value) { FieldChanged(i, value); });
    }
    fields_[FieldSpeed] = static_cast<EditBox *>(controls_.Build(SettingRows::CameraSpeed, this).first());

    // The button row in a box of the value rows' width, so that it ends where they end in both displays
    // and in a tab too narrow for both columns alike.
    auto *buttonRow = new QWidget(this);
    buttonRow->setObjectName(QStringLiteral("cameraButtonRow"));
    auto *buttons = new QHBoxLayout(buttonRow);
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
    left->addWidget(buttonRow);
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(20);
    for (EditBox *f : fields_)
        fieldColumn->addWidget(f);
    left->addLayout(fieldColumn);
    left->addSpacing(40);
    left->addLayout(orderRow);
    left->addStretch();

    auto *columnA = new QVBoxLayout;
    columnA->setSpacing(15);
    columnA->setContentsMargins(40, 0, 0, 0);
    auto *columnB = new QVBoxLayout;
    columnB->setSpacing(15);
    columnB->setContentsMargins(40, 0, 0, 0);
    QList<QWidget *> switches = controls_.Build(SettingRows::CameraColumnA, this);
    switches += controls_.Build(SettingRows::CameraColumnB, this);
    Q_ASSERT(switches.size() == SwitchCount);
    for (int i = 0; i < SwitchCount; ++i) {
        switches_[i] = static_cast<CheckBox *>(switches[i]);
        // The short column takes two lines for a long caption, leaving the long one its room.
        switches_[i]->SetTwoLines(i > A17);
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
    connect(controls_.switchFor(Slot::ColourMode0), &QCheckBox::toggled, this,
            [this](bool on) { SysParamEdit->slot[Slot::ColourMode0 + camera_] = on ? 1 : 0; });
    auto mirror = [this](int base, bool on) {
        SysParamEdit->slot[base + camera_] = on ? 1 : 0;
        if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_))
            view->SetMirror(true);
    };
    for (int base : {Slot::MirrorHorizontal0, Slot::MirrorVertical0})
        connect(controls_.switchFor(base), &QCheckBox::toggled, this, [mirror, base](bool on) { mirror(base, on); });
    connect(controls_.switchFor(Slot::AutoWideDynamic), &QCheckBox::stateChanged, this, [](int state) {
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

    // The icons close to the left edge leave their captions the room of whole words.
    QString sheet;
    sheet += SettingsLayout::IconButtonRule(restore_->objectName(), QStringLiteral(":/Resume.png"), 20, 5);
    sheet += SettingsLayout::IconButtonRule(autoExposure_->objectName(), QStringLiteral(":/Exposure.png"), 20, 5);
    sheet += SettingsLayout::IconButtonRule(showMode_->objectName(), QStringLiteral(":/Display.png"), 20, 5);
    sheet += SettingsLayout::IconButtonRule(nextCamera_->objectName(), QStringLiteral(":/CameraSwitch.png"), 20, 5);
    // The row's captions stand in one band, in the middle of their buttons beside the icons: at the
    // bottom a one-line caption stood below the two-line ones the kit draws in the middle.
    for (ColorButton *b : {restore_, autoExposure_, showMode_, nextCamera_})
        sheet += QStringLiteral("QPushButton#%1{text-align: center;}").arg(b->objectName());
    // The row's box itself draws nothing, so the simple display shows the camera image between its buttons.
    sheet += QStringLiteral("QWidget#cameraButtonRow{background-color: transparent;}");
    for (QWidget *button : {static_cast<QWidget *>(restore_), static_cast<QWidget *>(autoExposure_),
                            static_cast<QWidget *>(showMode_), static_cast<QWidget *>(nextCamera_)})
        SettingsLayout::KeepCaptionOffIcon(button, 20);
    ApplyBaseStyleSheet(this, sheet);
    // A caption that still needs a word broken makes its button wider.
    for (ColorButton *b : {restore_, autoExposure_, showMode_, nextCamera_})
        CaptionFit::WidenUntilWordsWhole(b, 220);
    // The gaps share what the buttons leave of the rows' width; left to the layout they ran past the rows
    // once the switches hid and gave the column their room.
    const int rowWidth = fields_[FieldExposure]->sizeHint().width();
    int taken = enable_->width();
    for (ColorButton *b : {restore_, autoExposure_, showMode_, nextCamera_})
        taken += b->width();
    const int free = rowWidth - taken;
    const int gap = qMax(6, (free - 50) / 4);
    buttons->setSpacing(gap);
    buttons->setContentsMargins(qMax(0, free - 4 * gap), 0, 0, 0);
    buttonRow->setFixedWidth(qMax(rowWidth, taken + 4 * gap));

    ApplyCameraKind();
    SlotChangeShowMode();
}

int CameraParamWidget::FieldBase(int index) const
{
    const SettingRow &row = ValueRow(index);
    return thermal_ && row.thermalSlot != SettingRow::NoSlot ? row.thermalSlot : row.slot;
}

void CameraParamWidget::ApplyCameraKind()
{
    const bool thermal = SettingsHost::Instance()->CameraIsThermal(camera_);
    thermal_ = thermal;
    title_->setText(tr("%1 号相机").arg(camera_ + 1));
    for (int i = 0; i < FieldSpeed; ++i) {
        const SettingRow &f = ValueRow(i);
        fields_[i]->setText(thermal ? f.thermalCaption.text() : f.caption.text());
        if (f.thermalHigh >= 0 && f.thermalHigh != f.high)
            fields_[i]->SetRange(f.low, thermal ? f.thermalHigh : f.high);
        if (!f.thermalShown)
            fields_[i]->setVisible(!thermal);
    }
    fields_[FieldSpeed]->setVisible(!thermal);
}

void CameraParamWidget::FieldChanged(int index, int value)
{
    SysParamEdit->slot[FieldBase(index) + camera_] = value;
    CameraLink *view = SettingsHost::Instance()->CameraView(camera_);
    if (view)
        SettingControls::Push(view, ValueRow(index).push);
}

void CameraParamWidget::SetPerCameraControls()
{
    const SysParam &r = *SysParamEdit;
    enable_->setChecked(r.slot[Slot::CameraEnabled0 + camera_] != 0);
    for (int base : {Slot::MirrorHorizontal0, Slot::MirrorVertical0, Slot::ColourMode0})
        controls_.switchFor(base)->setChecked(r.slot[base + camera_] != 0);
}

void CameraParamWidget::LoadFromRecord()
{
    const SysParam &r = *SysParamEdit;
    title_->setText(tr("%1 号相机").arg(camera_ + 1));
    bool blocked[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        blocked[i] = fields_[i]->blockSignals(true);
    for (int i = 0; i < FieldSpeed; ++i)
        fields_[i]->setValue(r.slot[FieldBase(i) + camera_]);
    for (int i = 0; i < FieldCount; ++i)
        fields_[i]->blockSignals(blocked[i]);
    enable_->setChecked(r.slot[Slot::CameraEnabled0 + camera_] != 0);
    // The speed field and the switches; the switches' handlers run where a state changes.
    controls_.Load(r, camera_);
}

void CameraParamWidget::StoreToRecord()
{
    SysParam &r = *SysParamEdit;
    controls_.Store(r);
    // The spot kinds show their details.
    CheckBox *details = controls_.switchFor(Slot::ShowDetails);
    for (int slot : {Slot::SpotCheckOn, Slot::WhiteSpotCheckOn, Slot::BlackSpotCheckOn, Slot::WhiteSpotCountCheckOn,
                     Slot::TemperatureAlarmCheckOn}) {
        if (r.slot[slot] != 0)
            details->setChecked(true);
    }
    r.slot[Slot::ShowDetails] = details->isChecked() ? 1 : 0;
}

void CameraParamWidget::NextCamera()
{
    SettingsHost *host = SettingsHost::Instance();
    camera_ = camera_ + 1 >= CameraCount ? 0 : camera_ + 1;
    host->SetSelectedCamera(camera_);
    host->ChangeCammer();
    ApplyCameraKind();
    const SysParam &r = *SysParamEdit;
    for (int i = 0; i < FieldSpeed; ++i)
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
    for (int i = 0; i < FieldSpeed; ++i)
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

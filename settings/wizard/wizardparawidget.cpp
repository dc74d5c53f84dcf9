// Settings wizard pages, camera tuning and apply.
#include "settings/wizard/wizardparawidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLayout>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "settings/io/iowidget.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/dialog/settingsapply.h"
#include "settings/dialog/settingschangeline.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/maintenance/settingsupdates.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/wizard/wizardapply.h"
#include "settings/wizard/wizardcameratuning.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"
#include "widgets/modifytimewidget.h"
#include "widgets/numberinput.h"
#include "widgets/numcharinput.h"
#include "widgets/tipbox.h"
#include "widgets/stylehelpers.h"

namespace {
// Camera-page image values pushed at once (distance and temperature mode are written only).
const int ImageBases[5] = {Slot::Exposure0, Slot::Gain0, Slot::Sharpness0, Slot::Contrast0, Slot::Gamma0};
// The save-all switch has no slot of the record.
constexpr int SaveAllSlot = -2;
const int PageTitleRows[6] = {267, 260, -1, 259, 229, 206};

// A shared skin picture, or the file itself while the shared pictures are not loaded (screens built alone).
const QPixmap &Skin(const QPixmap *shared, const char *file)
{
    if (shared)
        return *shared;
    static QHash<QString, QPixmap> own;
    const QString name = QString::fromLatin1(file);
    if (!own.contains(name))
        own.insert(name, QPixmap(name));
    return own[name];
}

}  // namespace

WizardParaWidget::WizardParaWidget(QWidget *parent) : QWidget(parent)
{
    setGeometry(ScreenWidth / 2 - 900, ScreenHeight / 2 - 475, 1800, 950);
    BuildPages();

    const struct { int row; void (WizardParaWidget::*slot)(); int x; } pages[] = {
        {215, &WizardParaWidget::SlotToCommon, 45}, {128, &WizardParaWidget::SlotToCamera, 345},
        {262, &WizardParaWidget::SlotToNetwork, 645}, {266, &WizardParaWidget::SlotToIO, 945},
        {205, &WizardParaWidget::SlotToAdvance, 1245}, {121, &WizardParaWidget::accept, 1545}};
    for (const auto &p : pages) {
        auto *button = new ColorButton(TextRow(p.row), this, 0);
        button->setGeometry(p.x, 845, 210, 90);
        connect(button, &QPushButton::clicked, this, p.slot);
        pageButtons_ << button;
    }
    pageButtons_.last()->setObjectName(QStringLiteral("wizardConfirm"));

    // The IO screens' doors, on the input-output page.
    auto *stepsButton = AddButton(PageIo, TextRow(499), QRect(930, 780, 420, 50));
    stepsButton->setObjectName(QStringLiteral("wizardIoSteps"));
    auto *namesButton = AddButton(PageIo, tr("IO命名"), QRect(1370, 780, 420, 50));
    namesButton->setObjectName(QStringLiteral("wizardIoNames"));
    connect(stepsButton, &QPushButton::clicked, this, &WizardParaWidget::SlotShowIOWidget);
    connect(namesButton, &QPushButton::clicked, this, &WizardParaWidget::SlotShowCustomIONameWidget);

    exposureTimer_ = new QTimer(this);
    connect(exposureTimer_, &QTimer::timeout, this, &WizardParaWidget::SlotAutoExposeTimeTimeout);
    steps_ = new IOWidget(this);
    connect(steps_, &IOWidget::confirmed, this, &WizardParaWidget::DoChangePage);

    QFile serial(QStringLiteral("serialNB.txt"));
    if (serial.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&serial);
        in >> serial_;
    }
    ApplyBaseStyleSheet(this, QString());
    DoChangePage();
    hide();
}

EditBox *WizardParaWidget::AddField(int page, int slot, bool perCamera, int min, int max, const QString &caption,
                                    const QRect &at, const QString &unit, int kind, int divisor)
{
    auto *box = new EditBox(min, max, this, caption, unit, kind, divisor);
    box->setGeometry(at);
    fields_.append({box, page, slot, perCamera, 0});
    pageWidgets_[page] << box;
    return box;
}

CheckBox *WizardParaWidget::AddSwitch(int page, int slot, bool perCamera, const QString &text, const QRect &at)
{
    auto *box = new CheckBox(this, text);
    box->setGeometry(at);
    switches_.append({box, page, slot, perCamera, false});
    pageWidgets_[page] << box;
    return box;
}

ComboBox *WizardParaWidget::AddCombo(int page, int slot, const QStringList &items, const QRect &at)
{
    ComboBox *box = SettingsLayout::Combo(items, this);
    box->setFixedSize(at.size());
    box->move(at.topLeft());
    SettingsLayout::FitComboFont(box, 25);
    if (slot != -1)
        combos_.append({box, page, slot, 0});
    pageWidgets_[page] << box;
    return box;
}

ColorButton *WizardParaWidget::AddButton(int page, const QString &text, const QRect &at)
{
    auto *button = new ColorButton(text, this, 0);
    button->setGeometry(at);
    pageWidgets_[page] << button;
    return button;
}

void WizardParaWidget::BuildPages()
{
    const QString s = TextRow(540);
    // Page 0, system.
    AddField(PageSystem, 72, false, 0, 10000, TextRow(161), QRect(30, 105, 900, 50), s, 2, 10);
    AddField(PageSystem, 73, false, 0, 10000, TextRow(162), QRect(30, 165, 900, 50), s, 2, 10);
    AddField(PageSystem, 143, false, 0, 10, TextRow(167), QRect(30, 275, 900, 50));
    AddField(PageSystem, 149, false, 1, 10, TextRow(22), QRect(30, 395, 900, 50));
    AddField(PageSystem, 150, false, 0, 1000, TextRow(24), QRect(30, 455, 900, 50));
    // The switches reach to the button column, so longer translations are not cut off.
    constexpr int SwitchWidth = 1640 - 930 - 10;
    AddSwitch(PageSystem, 133, false, TextRow(175), QRect(930, 115, SwitchWidth, 50));
    AddSwitch(PageSystem, 118, false, TextRow(174), QRect(930, 175, SwitchWidth, 50));
    AddSwitch(PageSystem, 129, false, TextRow(176), QRect(930, 235, SwitchWidth, 50));
    const bool twoMoulds = SysParamLive && (SysParamLive->slot[Slot::IoMode] == 1 || SysParamLive->slot[Slot::IoMode] == 2);
    AddSwitch(PageSystem, 127, false, TextRow(twoMoulds ? 514 : 177), QRect(930, 295, SwitchWidth, 50));
    AddSwitch(PageSystem, 131, false, TextRow(170), QRect(930, 355, SwitchWidth, 50));
    AddSwitch(PageSystem, 132, false, TextRow(400), QRect(930, 415, SwitchWidth, 50));
    connect(AddButton(PageSystem, TextRow(172), QRect(1640, 110, 150, 55)), &QPushButton::clicked, this,
            &WizardParaWidget::ResetTotal);
    QStringList languages;
    for (int l = 0; l < TextLanguages; ++l)
        languages << TextTable[317 * TextLanguages + l];
    language_ = AddCombo(PageSystem, -1, languages, QRect(1640, 175, 150, 55));
    connect(language_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WizardParaWidget::SlotChangeLan);
    connect(AddButton(PageSystem, TextRow(209), QRect(1640, 240, 150, 55)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotShutDown);

    // Page 1, camera.
    auto *restore = AddButton(PageCamera, TextRow(526), QRect(220, 60, 120, 60));
    auto *autoExposure = AddButton(PageCamera, TextRow(500), QRect(350, 60, 120, 60));
    showMode_ = AddButton(PageCamera, TextRow(300), QRect(650, 60, 120, 60));
    auto *next = AddButton(PageCamera, TextRow(163), QRect(780, 60, 120, 60));
    order_ = AddButton(PageCamera, TextRow(396), QRect(1550, 60, 200, 55));
    connect(restore, &QPushButton::clicked, this, &WizardParaWidget::SlotRestoreDefaultSettings);
    connect(autoExposure, &QPushButton::clicked, this, &WizardParaWidget::SlotAutoExposeTime);
    connect(showMode_, &QPushButton::clicked, this, &WizardParaWidget::SlotChangeShowMode);
    connect(next, &QPushButton::clicked, this, &WizardParaWidget::SlotChangeCamera);
    connect(order_, &QPushButton::clicked, this, &WizardParaWidget::SlotTuneCamera);
    const struct { int base; int min; int max; int row; } values[] = {
        {Slot::Exposure0, 1, 100, 164}, {Slot::Gain0, 0, 64, 165}, {Slot::Sharpness0, 0, 100, 241},
        {Slot::Contrast0, 0, 200, 242}, {Slot::Gamma0, 0, 250, 364}};
    int y = 120;
    for (const auto &v : values) {
        EditBox *box = AddField(PageCamera, v.base, true, v.min, v.max, TextRow(v.row), QRect(30, y, 900, 50));
        const int base = v.base;
        connect(box, &EditBox::valueChanged, this, [this, base](int value) { CameraValueChanged(base, value); });
        y += 60;
    }
    simpleHidden_ << AddField(PageCamera, Slot::FrameRateIndex, false, 0, 32, TextRow(244), QRect(30, 420, 900, 50));
    for (const auto &v : {std::make_pair(Slot::ThermalDistance0, 575), std::make_pair(Slot::ThermalTempSetting0, 581)}) {
        EditBox *box = AddField(PageCamera, v.first, true, 0, v.first == Slot::ThermalDistance0 ? 300 : 2,
                                TextRow(v.second), QRect(30, v.first == Slot::ThermalDistance0 ? 480 : 540, 900, 50));
        const int base = v.first;
        connect(box, &EditBox::valueChanged, this, [this, base](int value) { CameraValueChanged(base, value); });
    }
    const struct { int slot; bool perCamera; int row; int x; int y; } cameraSwitches[] = {
        {Slot::AutoWideDynamic, false, 388, 930, 70}, {191, false, 337, 930, 130}, {Slot::ColourMode0, true, 270, 930, 190},
        {190, false, 271, 930, 250}, {321, false, 519, 930, 310}, {169, false, 200, 930, 370},
        {165, false, 196, 930, 430}, {166, false, 197, 930, 490}, {167, false, 198, 930, 550},
        {168, false, 199, 930, 610}, {210, false, 390, 930, 670}, {211, false, 391, 930, 730},
        {214, false, 397, 930, 790}, {212, false, 520, 1400, 610}, {213, false, 570, 1400, 670},
        {179, false, 582, 1400, 730}, {180, false, -1, 1400, 790}};
    for (const auto &c : cameraSwitches) {
        const QString text = c.row >= 0 ? TextRow(c.row) : tr("角度矫正");
        CheckBox *box = AddSwitch(PageCamera, c.slot, c.perCamera, text, QRect(c.x, c.y, c.x == 930 ? 460 : 400, 50));
        simpleHidden_ << box;
        if (c.slot == Slot::AutoWideDynamic) {
            connect(box, &QCheckBox::stateChanged, this, [](int state) {
                SysParamEdit->slot[Slot::AutoWideDynamic] = state;
                for (int cam = 0; cam < CameraCount; ++cam) {
                    if (CameraLink *view = SettingsHost::Instance()->CameraView(cam))
                        view->SetAutoWDR(true);
                }
            });
        }
    }

    // Page 3, input and output.
    AddField(PageIo, 146, false, 0, 10000, TextRow(336), QRect(30, 50, 900, 50), s, 2, 1);
    AddField(PageIo, 144, false, 0, 1000, TextRow(168), QRect(30, 110, 900, 50), s, 2, 10);
    AddField(PageIo, 145, false, 0, 1000, TextRow(169), QRect(30, 170, 900, 50), s, 2, 10);
    AddField(PageIo, 207, false, 0, 100, TextRow(166), QRect(30, 230, 900, 50), s, 2, 10);
    AddField(PageIo, 147, false, 0, 100, TextRow(524), QRect(30, 290, 900, 50), s, 2, 10);
    // The alarm duration is stored in its own slot, as on the settings dialog.
    AddField(PageIo, 148, false, 0, 100, tr("报警时长"), QRect(30, 350, 900, 50), s, 2, 10);
    AddCombo(PageIo, 153, {TextRow(455), TextRow(404), TextRow(405), TextRow(406)}, QRect(765, 420, 130, 50));
    AddCombo(PageIo, 173, {TextRow(455), TextRow(407), TextRow(408), TextRow(409)}, QRect(765, 480, 130, 50));
    for (int i = 0; i < 4; ++i)
        AddCombo(PageIo, 108 + i, {TextRow(204), TextRow(211)}, QRect(765, 540 + 60 * i, 130, 50));
    const struct { int slot; int row; } ioSwitches[] = {{128, 179}, {130, 178}, {151, 192}, {152, 190}, {156, 202},
                                                       {154, 193}, {155, 513}, {170, 265}, {164, 195}, {157, 515},
                                                       {158, 562}, {160, -1}};
    y = 60;
    for (const auto &io : ioSwitches) {
        AddSwitch(PageIo, io.slot, false, io.row >= 0 ? TextRow(io.row) : tr("温度检测报警不停机"), QRect(930, y, 690, 50));
        y += 60;
    }
    // The same nine ports as the settings dialog, so no stored port goes missing.
    QStringList ports;
    for (int i = 0; i < 9; ++i)
        ports << QStringLiteral("  COM%1").arg(i + 1);
    AddCombo(PageIo, Slot::SerialPortIndex, ports, QRect(1630, 60, 160, 50));
    ComboBox *mode = AddCombo(PageIo, Slot::IoModeChosen, {TextRow(384), TextRow(385), TextRow(386)}, QRect(1630, 120, 160, 50));
    AddCombo(PageIo, Slot::IoSubMode, {TextRow(376), TextRow(377), TextRow(383)}, QRect(1630, 180, 160, 50));
    connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WizardParaWidget::SlotChangeSysFun);

    // Page 4, advanced.
    // The shared group controls, laid out as the wizard's own: name and backup, list and restore, delete.
    groups_ = new ParameterGroupWidget(this);
    if (QLayout *row = groups_->layout()) {
        while (QLayoutItem *item = row->takeAt(0))
            delete item;
        row->setEnabled(false);
    }
    groups_->setGeometry(30, 115, 420, 190);
    groups_->nameField()->setGeometry(0, 0, 250, 60);
    groups_->nameField()->setFont(QFont(QStringLiteral("SimHei"), 25));
    groups_->list()->setGeometry(0, 65, 250, 60);
    groups_->list()->setFont(QFont(QStringLiteral("SimHei"), 25));
    SetComboBoxStyle(groups_->list(), 60);
    const struct { const char *name; int row; int y; } groupButtons[] = {
        {"pCButtonBackup", 182, 0}, {"pCButtonRestore", 183, 65}, {"pCButtonDelete", 184, 130}};
    for (const auto &b : groupButtons) {
        if (auto *button = groups_->findChild<QPushButton *>(QLatin1String(b.name))) {
            button->setText(TextRow(b.row));
            button->setGeometry(267, b.y, 150, 60);
        }
    }
    groups_->SetApplyPending([this] { accept(); });
    pageWidgets_[PageAdvance] << groups_;
    connect(AddButton(PageAdvance, TextRow(326), QRect(560, 115, 150, 60)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotExportData);
    connect(AddButton(PageAdvance, TextRow(325), QRect(560, 180, 150, 60)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotUpdateApp);
    connect(AddButton(PageAdvance, TextRow(401), QRect(560, 245, 150, 60)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotModifyTime);
    connect(AddButton(PageAdvance, TextRow(206), QRect(720, 115, 150, 60)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotToRecord);
    connect(AddButton(PageAdvance, TextRow(210), QRect(720, 180, 150, 60)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotExit);
    connect(AddButton(PageAdvance, TextRow(458), QRect(720, 245, 150, 60)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotCalibration);
    const struct { int slot; int min; int max; int row; bool unit; } advanced[] = {
        {174, 1, 8000, 213, false}, {140, 0, 4, 188, false}, {200, 1, 20, 181, false}, {215, 0, 180, 403, false},
        {138, 30, 9999, 243, true}, {141, 0, 1000, 189, true}, {135, 1, 100, 185, false},
        {136, 0, 500, 186, false}, {137, 0, 500, 187, false}};
    y = 310;
    for (const auto &a : advanced) {
        EditBox *box = AddField(PageAdvance, a.slot, false, a.min, a.max, TextRow(a.row), QRect(30, y, 870, 50),
                                a.unit ? s : QString());
        if (a.slot == Slot::ScreenOffSeconds)
            box->SetZeroAllowed(true);
        y += 55;
    }
    auto passwordEdit = [this](const QRect &at) {
        auto *e = new Edit(5, this);
        e->setGeometry(at);
        e->setEchoMode(QLineEdit::Password);
        e->SetAppendDigits(true);
        e->setFont(QFont(QStringLiteral("SimHei"), 25));
        pageWidgets_[PageAdvance] << e;
        return e;
    };
    // The fields follow their painted labels, which are wider in Japanese; the old password stands in
    // the free place under the change-password button it belongs to, clear of the heading's row.
    const bool japanese = LanguageIndex == 3;
    const int passwordX = japanese ? 1130 : 1020;
    const int passwordWidth = japanese ? 195 : 250;
    password_ = passwordEdit(QRect(passwordX, 115, passwordWidth, 50));
    confirm_ = passwordEdit(QRect(passwordX + passwordWidth + 100, 115, passwordWidth, 50));
    oldPassword_ = passwordEdit(QRect(1630, 170, 150, 50));
    oldPassword_->setFont(QFont(QStringLiteral("SimHei"), 14));
    oldPassword_->setPlaceholderText(tr("旧密码"));
    connect(AddButton(PageAdvance, TextRow(171), QRect(1630, 115, 150, 50)), &QPushButton::clicked, this,
            &WizardParaWidget::ChangePwd);
    connect(AddButton(PageAdvance, TextRow(551), QRect(1630, 225, 150, 50)), &QPushButton::clicked, this,
            &WizardParaWidget::SlotRestoreFactorySet);
    version_ = AddButton(PageAdvance, TextRow(615), QRect(1630, 280, 150, 50));
    connect(version_, &QPushButton::clicked, this, &WizardParaWidget::SlotToVerion);
    const struct { int slot; int row; int y; } advancedSwitches[] = {
        {203, 254, 170}, {201, 272, 225}, {161, 194, 280}, {162, 341, 335}, {163, 556, 390},
        {SaveAllSlot, 201, 445}, {175, 457, 500}, {176, 470, 555}, {172, 554, 610}, {177, 558, 665}, {202, 579, 720}};
    for (const auto &a : advancedSwitches) {
        CheckBox *box = AddSwitch(PageAdvance, a.slot, false, TextRow(a.row), QRect(930, a.y, 690, 50));
        if (a.slot == SaveAllSlot)
            saveAll_ = box;
        // Filled and stored, never shown.
        if (a.slot == Slot::TemplateIsNg) {
            pageWidgets_[PageAdvance].removeOne(box);
            box->hide();
        }
        if (a.slot == Slot::FactoryParamsSwitch)
            connect(box, &QCheckBox::toggled, this, &WizardParaWidget::DoChangePage);
    }

    // Page 5, operator log.
    record_ = new RecordWidget(this);
    record_->setGeometry(5, 50, 1800, 795);
    pageWidgets_[PageRecord] << record_;
    FitLabels();
}

WizardParaWidget::PaintedLabel WizardParaWidget::FitLabel(const QRect &box, const QFont &font, const QString &text,
                                                          int room)
{
    PaintedLabel label{box, font, text};
    label.font.setPixelSize(FittedPixelSize(font, {text}, room));
    return label;
}

void WizardParaWidget::Draw(QPainter &painter, const PaintedLabel &label)
{
    painter.setFont(label.font);
    painter.drawText(label.box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
}

void WizardParaWidget::FitLabels()
{
    // The camera page's heading and unit note end where the page's buttons begin.
    FitCameraHeading();
    unitNote_ = FitLabel(QRect(485, 60, 300, 50), QFont(QStringLiteral("SimHei"), 25), TextRow(214), 650 - 485 - 5);
    // The input-output labels reach to their combo, so longer translations are not cut off.
    const QFont ioFont(QStringLiteral("SimHei"), 28);
    const int room = 765 - 30 - 5;
    const int ioRows[6] = {203, 334, 273, 274, 275, 281};
    const int ioTops[6] = {420, 480, 540, 600, 660, 720};
    ioLabels_.clear();
    for (int i = 0; i < 6; ++i)
        ioLabels_ << FitLabel(QRect(30, ioTops[i], room, 50), ioFont, TextRow(ioRows[i]), room);
    // Each password label ends where its field begins; the confirmation's stands in the gap after the new
    // password's field, further from it in Japanese, whose fields are narrower.
    const QFont passwordFont(QStringLiteral("SimHei"), 25);
    const int right = width() / 2 + 30;
    passwordLabel_ = FitLabel(QRect(right, 117, 300, 50), passwordFont, TextRow(226), password_->x() - right - 5);
    const int confirmX = password_->geometry().right() + 1 + (LanguageIndex == 3 ? 25 : 10);
    confirmLabel_ = FitLabel(QRect(confirmX, 117, 300, 50), passwordFont, TextRow(227), confirm_->x() - confirmX - 5);
}

void WizardParaWidget::FitCameraHeading()
{
    cameraHeading_ = FitLabel(QRect(30, 60, 300, 50), QFont(QStringLiteral("SimHei"), 30),
                              TextRow(221).arg(camera_ + 1), 220 - 30 - 5);
}

EditBox *WizardParaWidget::field(int page, int slot) const
{
    for (const FieldEntry &f : fields_) {
        if (f.page == page && f.slot == slot)
            return f.box;
    }
    return nullptr;
}

CheckBox *WizardParaWidget::switchFor(int page, int slot) const
{
    for (const SwitchEntry &s : switches_) {
        if (s.page == page && s.slot == slot)
            return s.box;
    }
    return nullptr;
}

ComboBox *WizardParaWidget::combo(int page, int slot) const
{
    for (const ComboEntry &c : combos_) {
        if (c.page == page && c.slot == slot)
            return c.box;
    }
    return nullptr;
}

bool WizardParaWidget::DetailsShown() const
{
    CheckBox *details = switchFor(PageCamera, Slot::ShowDetails);
    return details && details->isChecked();
}

bool WizardParaWidget::FactoryShown() const
{
    CheckBox *factory = switchFor(PageAdvance, Slot::FactoryParamsSwitch);
    return factory && factory->isChecked();
}

void WizardParaWidget::LoadFromRecord()
{
    if (!SysParamEdit)
        return;
    const SysParam &r = *SysParamEdit;
    camera_ = 0;
    FitCameraHeading();
    simple_ = 0;
    showMode_->setText(TextRow(300));
    // Filling shows the stored values and writes nothing: a value outside a field's range is shown clamped
    // but goes back only when the operator changes it.
    for (FieldEntry &f : fields_) {
        const bool blocked = f.box->blockSignals(true);
        f.box->setValue(r.slot[SlotOf(f.slot, f.perCamera)]);
        f.loaded = f.box->value();
        f.box->blockSignals(blocked);
    }
    for (SwitchEntry &s : switches_) {
        const bool blocked = s.box->blockSignals(true);
        if (s.slot == SaveAllSlot)
            s.box->setChecked(SettingsHost::Instance()->SaveAllAsTestImages());
        else if (s.slot == Slot::MotionCorrection)
            s.box->setChecked(r.slot[s.slot] != -1);
        else
            s.box->setChecked(r.slot[SlotOf(s.slot, s.perCamera)] != 0);
        s.loaded = s.box->isChecked();
        s.box->blockSignals(blocked);
    }
    for (ComboEntry &c : combos_) {
        const bool blocked = c.box->blockSignals(true);
        SettingsLayout::SelectValue(c.box, r.slot[c.slot]);
        c.loaded = c.box->currentIndex();
        c.box->blockSignals(blocked);
    }
    const bool blocked = language_->blockSignals(true);
    language_->setCurrentIndex(LanguageIndex);
    language_->blockSignals(blocked);
    oldPassword_->clear();
    password_->clear();
    confirm_->clear();
    groups_->ParaGroupUpdateList();
    if (SysParamLive) {
        const QSignalBlocker blockGroups(groups_->list());
        groups_->list()->setCurrentIndex(SysParamLive->slot[Slot::GroupIndex]);
    }
    groups_->nameField()->setText(groups_->list()->currentText());
    DoChangePage();
}

void WizardParaWidget::StoreToRecord()
{
    if (!SysParamEdit)
        return;
    SysParam &r = *SysParamEdit;
    for (const FieldEntry &f : fields_) {
        // Camera values went in as they changed; the rest only when the operator changed them.
        if (!f.perCamera && f.box->value() != f.loaded)
            r.slot[f.slot] = f.box->value();
    }
    for (const SwitchEntry &s : switches_) {
        const bool on = s.box->isChecked();
        if (on == s.loaded || s.perCamera)
            continue;
        if (s.slot == SaveAllSlot)
            SettingsHost::Instance()->SetSaveAllAsTestImages(on);
        else if (s.slot == Slot::MotionCorrection)
            r.slot[s.slot] = on ? 0 : -1;
        else
            r.slot[s.slot] = on ? 1 : 0;
    }
    for (const ComboEntry &c : combos_) {
        if (c.box->currentIndex() != c.loaded)
            r.slot[c.slot] = c.box->currentData().toInt();
    }
}

void WizardParaWidget::CameraValueChanged(int base, int value)
{
    SysParamEdit->slot[base + camera_] = value;
    CameraLink *view = SettingsHost::Instance()->CameraView(camera_);
    if (!view)
        return;
    switch (base) {
    case Slot::Exposure0: view->SetExposure(true); break;
    case Slot::Gain0: view->SetGain(true); break;
    case Slot::Sharpness0: view->SetSharpness(true); break;
    case Slot::Contrast0: view->SetContrast(true); break;
    case Slot::Gamma0: view->SetGamma(true); break;
    default: break;
    }
}

void WizardParaWidget::ShowCameraValues()
{
    // The fields show the new camera's values and the camera gets them as stored: a value outside a
    // field's range is shown clamped but rewritten only when the operator changes it.
    for (FieldEntry &f : fields_) {
        if (!f.perCamera)
            continue;
        const QSignalBlocker blocker(f.box);
        f.box->setValue(SysParamEdit->slot[f.slot + camera_]);
    }
    if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_)) {
        view->SetExposure(true);
        view->SetGain(true);
        view->SetSharpness(true);
        view->SetContrast(true);
        view->SetGamma(true);
    }
}

void WizardParaWidget::DoChangePage()
{
    if (gpNumberInput)
        gpNumberInput->HideUpdate();
    if (gpNumCharInput)
        gpNumCharInput->HideUpdate();
    for (auto &widgets : pageWidgets_) {
        for (QWidget *w : widgets)
            w->hide();
    }
    const bool factory = FactoryShown();
    const bool details = DetailsShown();
    for (QWidget *w : pageWidgets_[page_])
        w->show();
    if (page_ == PageSystem) {
        field(PageSystem, Slot::FilterSize)->setVisible(!details);
        field(PageSystem, Slot::DefectAlarmArea)->setVisible(!details);
    } else if (page_ == PageCamera) {
        for (const FieldEntry &f : fields_) {
            if (f.page == PageCamera && f.slot != Slot::Exposure0 && f.slot != Slot::Gain0)
                f.box->setVisible(factory && !(simple_ && f.slot == Slot::FrameRateIndex));
        }
        for (const SwitchEntry &s : switches_) {
            if (s.page == PageCamera)
                s.box->setVisible(factory && !simple_);
        }
        order_->setVisible(!simple_);
    } else if (page_ == PageIo) {
        for (int slot = 108; slot <= 111; ++slot)
            combo(PageIo, slot)->setVisible(factory);
        combo(PageIo, Slot::SerialPortIndex)->setVisible(factory);
        const int mode = combo(PageIo, Slot::IoModeChosen)->currentIndex();
        combo(PageIo, Slot::IoSubMode)->setVisible(mode == 1 || mode == 2);
    }
    for (ColorButton *b : pageButtons_)
        b->setVisible(!simple_);
    update();
}

void WizardParaWidget::SlotToCommon()
{
    if (page_ == PageSystem || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageSystem;
    DoChangePage();
}

void WizardParaWidget::SlotToCamera()
{
    if (page_ == PageCamera || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageCamera;
    DoChangePage();
}

void WizardParaWidget::SlotToNetwork() {}

void WizardParaWidget::SlotToIO()
{
    if (page_ == PageIo || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageIo;
    DoChangePage();
}

void WizardParaWidget::SlotToAdvance()
{
    if (page_ == PageAdvance || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageAdvance;
    DoChangePage();
}

void WizardParaWidget::SlotToRecord()
{
    if (page_ == PageRecord)
        return;
    record_->RefreshDays();
    page_ = PageRecord;
    DoChangePage();
}

void WizardParaWidget::SlotShowIOWidget()
{
    steps_->show();
    steps_->raise();
}

void WizardParaWidget::SlotShowCustomIONameWidget()
{
    hide();
    SettingsHost::Instance()->ShowIoNames();
}

void WizardParaWidget::SlotChangeSysFun(int index)
{
    combo(PageIo, Slot::IoSubMode)->setVisible(page_ == PageIo && (index == 1 || index == 2));
}

void WizardParaWidget::SlotChangeLan(int index)
{
    if (index == LanguageIndex || index < 0 || index >= TextLanguages)
        return;
    if (!SettingsMaintenance::Ask(TextRow(318)))
        return;
    SettingsHost *host = SettingsHost::Instance();
    host->InsertRecord(TextRow(319));
    const int previous = LanguageIndex;
    LanguageIndex = index;
    accept();
    if (!SettingsMaintenance::SaveLiveRecord()) {
        LanguageIndex = previous;
        return;
    }
    SleepOneSecond();
    host->FlushAll();
    host->Reboot();
}

void WizardParaWidget::SlotChangeCamera()
{
    if (CameraCount <= 1)
        return;
    SettingsHost *host = SettingsHost::Instance();
    camera_ = WizardCameraTuning::NextCamera(camera_, CameraCount);
    FitCameraHeading();
    host->SetSelectedCamera(camera_);
    host->ChangeCammer();
    ShowCameraValues();
    update();
}

void WizardParaWidget::SlotAutoExposeTime()
{
    exposureTimer_->start(WizardCameraTuning::AutoExposureMs);
    SettingsHost::Instance()->AutoExposure(camera_, true);
}

void WizardParaWidget::SlotAutoExposeTimeTimeout()
{
    exposureTimer_->stop();
    const QJsonObject settled = SettingsHost::Instance()->AutoExposure(camera_, false);
    WizardCameraTuning::ReadBack(settled, *SysParamEdit, camera_);
    field(PageCamera, Slot::Exposure0)->setValue(SysParamEdit->slot[Slot::Exposure0 + camera_]);
    field(PageCamera, Slot::Gain0)->setValue(SysParamEdit->slot[Slot::Gain0 + camera_]);
    update();
}

void WizardParaWidget::SlotChangeShowMode()
{
    simple_ = simple_ ? 0 : 1;
    showMode_->setText(TextRow(simple_ ? 299 : 300));
    if (simple_) {
        SettingsHost::Instance()->SetSelectedCamera(camera_);
        SettingsHost::Instance()->ChangeCammer();
    }
    DoChangePage();
    if (parentWidget())
        parentWidget()->update();
}

void WizardParaWidget::SlotTuneCamera()
{
    hide();
    SettingsHost::Instance()->ShowCameraOrder();
}

void WizardParaWidget::SlotRestoreDefaultSettings()
{
    if (!SettingsMaintenance::Ask(TextRow(527)))
        return;
    if (CameraLink *view = SettingsHost::Instance()->CameraView(camera_))
        view->LoadUserSet();
    // The camera's own values go through the handlers as typed ones do.
    for (FieldEntry &f : fields_) {
        if (f.perCamera)
            f.box->setValue(SysParamEdit->slot[f.slot + camera_]);
    }
    field(PageCamera, Slot::FrameRateIndex)->setValue(SysParamEdit->slot[Slot::FrameRateIndex]);
}

void WizardParaWidget::ResetTotal()
{
    tipbox box(2, nullptr, 600, 420);
    box.setText(TextRow(616));
    if (box.exec() == 0)
        return;
    SettingsHost *host = SettingsHost::Instance();
    host->InsertRecord(TextRow(255));
    host->ClearCounters(false);
}

void WizardParaWidget::SlotShutDown()
{
    SettingsMaintenance::ShutDown([this] { accept(); });
}

void WizardParaWidget::SlotExit()
{
    SettingsMaintenance::Exit([this] { accept(); }, false);
}

void WizardParaWidget::SlotModifyTime()
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    modifyTimeWidget picker(nullptr);
    QDateTime chosen;
    connect(&picker, &modifyTimeWidget::sendModifyTime, &picker, [&chosen](const QDateTime &time) { chosen = time; });
    picker.exec();
    if (chosen.isValid())
        SettingsMaintenance::SetClockAndRestart(chosen, [this] { accept(); });
}

void WizardParaWidget::SlotCalibration()
{
    SettingsMaintenance::Calibrate(qApp);
}

void WizardParaWidget::ChangePwd()
{
    SettingsMaintenance::ChangePassword(oldPassword_, password_, confirm_, &SettingsMaintenance::Warn);
}

void WizardParaWidget::SlotUpdateApp()
{
    SettingsUpdates::UpdateFromUsb(this);
}

void WizardParaWidget::SlotRestoreFactorySet()
{
    SettingsUpdates::RestoreFactorySet();
}

void WizardParaWidget::SlotToVerion()
{
    SettingsUpdates::OpenVersionLibrary(version_);
}

void WizardParaWidget::SlotExportData()
{
    // The wizard's export button runs the same export as the settings dialog.
    SettingsUpdates::ExportToUsb();
}

void WizardParaWidget::SlotClearRecord()
{
    SettingsHost *host = SettingsHost::Instance();
    if (!host->CheckServicePermission() || !SettingsMaintenance::Ask(TextRow(297)) || !host->CheckServicePermission())
        return;
    host->ClearRecord();
    host->InsertRecord(TextRow(298));
}

void WizardParaWidget::accept()
{
    SettingsHost *host = SettingsHost::Instance();
    if (!SysParamLive || !SysParamEdit) {
        hide();
        return;
    }
    // The wizard changes service settings: its Confirm asks for the service level as its door did.
    if (!host->CheckServicePermission())
        return;
    host->SetAccessLevel(WizardApply::LoweredAccessLevel(host->AccessLevel(), *SysParamLive));
    StoreToRecord();
    // Normalising an untouched record would count as an edit; only an edited record is normalised.
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit))
        WizardApply::Normalise(*SysParamEdit);
    if (WizardApply::AlgorithmsOff(*SysParamEdit)) {
        SettingsMaintenance::Warn(TextRow(232));
        return;
    }
    if (!WizardApply::Equal(*SysParamLive, *SysParamEdit)) {
        if (SettingsMaintenance::Ask(TextRow(234))) {
            const SysParam old = *SysParamLive;
            const QString line = SettingsChangeLine::Build(old, *SysParamEdit);
            const int side = SettingsApply::DeriveSlots(*SysParamEdit);
            if (side >= 0)
                host->SetMouldSide(side);
            *SysParamLive = *SysParamEdit;
            if (SettingsMaintenance::SaveLiveRecord())
                host->InsertRecord(line);
            for (const WizardApply::FollowUp &work : WizardApply::FollowUps(old, *SysParamLive, CameraCount, DetectCount)) {
                switch (work.work) {
                case WizardApply::Work::TriggerModeOff:
                    if (CameraLink *view = host->CameraView(work.camera))
                        view->SetTriggerMode(0);
                    break;
                case WizardApply::Work::FrameRate: host->ApplyFrameRate(); break;
                case WizardApply::Work::InitLocate: host->InitLocate(work.camera, work.position); break;
                case WizardApply::Work::InitRegister: host->InitRegister(work.camera, work.position); break;
                case WizardApply::Work::CopyCavity: host->CopyCavityParams(work.camera); break;
                case WizardApply::Work::Train: host->Train(work.camera, work.position); break;
                }
            }
            for (int row : WizardApply::RestartNotes(old, *SysParamLive))
                SettingsMaintenance::Warn(TextRow(row));
        } else {
            for (const WizardApply::Push &push : WizardApply::DeclinedPushes(*SysParamLive, *SysParamEdit, CameraCount)) {
                CameraLink *view = host->CameraView(push.camera);
                if (!view)
                    continue;
                switch (push.setting) {
                case WizardApply::Setting::Exposure: view->SetExposure(false); break;
                case WizardApply::Setting::Gain: view->SetGain(false); break;
                case WizardApply::Setting::Sharpness: view->SetSharpness(false); break;
                case WizardApply::Setting::Contrast: view->SetContrast(false); break;
                case WizardApply::Setting::Gamma: view->SetGamma(false); break;
                case WizardApply::Setting::AutoWdr: view->SetAutoWDR(false); break;
                }
            }
            *SysParamEdit = *SysParamLive;
        }
    }
    hide();
    host->RepaintCameras();
}

void WizardParaWidget::showEvent(QShowEvent *event)
{
    LoadFromRecord();
    QWidget::showEvent(event);
}

void WizardParaWidget::hideEvent(QHideEvent *event)
{
    if (gpNumberInput)
        gpNumberInput->HideUpdate();
    if (gpNumCharInput)
        gpNumCharInput->HideUpdate();
    // A one-key exposure still running is ended, so the camera is not left in automatic exposure; its
    // read-back is dropped, as the wizard's values are settled by now.
    if (exposureTimer_->isActive()) {
        exposureTimer_->stop();
        SettingsHost::Instance()->AutoExposure(camera_, false);
    }
    page_ = PageSystem;
    DoChangePage();
    QWidget::hideEvent(event);
}

void WizardParaWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int half = w / 2 - 30;
    const int right = w / 2 + 30;
    const QPixmap &line = Skin(SkinLine, "./images/line.png");
    auto drawLine = [&](int x, int y) {
        if (!line.isNull())
            painter.drawPixmap(QRect(x, y, half, 5), line);
    };
    // Headings may take their column's width, so a longer translation is not cut off.
    auto heading = [&](int row, int x, int y) {
        painter.setPen(QColor(0, 255, 255));
        painter.setFont(QFont(QStringLiteral("SimHei"), 30));
        painter.drawText(QRect(x, y, half, 50), Qt::AlignLeft | Qt::AlignVCenter, TextRow(row));
    };
    if (!simple_) {
        const QPixmap &background = Skin(SkinBackground, "./images/background.png");
        if (!background.isNull())
            painter.drawPixmap(rect(), background);
        else
            painter.fillRect(rect(), QColor(0x26, 0x2E, 0x34));
    }
    if (page_ == PageCamera || simple_) {
        painter.setPen(QColor(0, 255, 255));
        Draw(painter, cameraHeading_);
        painter.setPen(Qt::green);
        Draw(painter, unitNote_);
        drawLine(30, 123);
        if (simple_)
            return;
    } else if (page_ == PageSystem) {
        heading(219, 30, 60);
        drawLine(30, 110);
        heading(222, 30, 235);
        drawLine(30, 285);
        if (!DetailsShown()) {
            heading(333, 30, 350);
            drawLine(30, 400);
        }
        heading(228, right, 60);
        drawLine(right, 110);
    } else if (page_ == PageIo) {
        painter.setPen(Qt::yellow);
        const int shown = FactoryShown() ? ioLabels_.size() : 2;
        for (int i = 0; i < shown; ++i)
            Draw(painter, ioLabels_[i]);
    } else if (page_ == PageAdvance) {
        heading(261, 30, 60);
        drawLine(30, 110);
        drawLine(30, 310);
        heading(225, right, 60);
        drawLine(right, 110);
        painter.setPen(Qt::yellow);
        Draw(painter, passwordLabel_);
        Draw(painter, confirmLabel_);
        drawLine(right, 170);
    }
    const QPixmap &title = Skin(SkinTitle, "./images/title.png");
    if (!title.isNull())
        painter.drawPixmap(QRect(0, 0, w, 50), title);
    painter.setPen(Qt::yellow);
    QFont small(QStringLiteral("SimHei"));
    small.setPixelSize(14);
    painter.setFont(small);
    painter.drawText(QRect(5, 0, w, 50), Qt::AlignLeft | Qt::AlignVCenter, serial_);
    if (PageTitleRows[page_] >= 0) {
        painter.setPen(QColor(0, 255, 255));
        painter.setFont(QFont(QStringLiteral("SimHei"), 30));
        painter.drawText(QRect(0, 0, w, 50), Qt::AlignCenter, TextRow(PageTitleRows[page_]));
    }
    painter.setPen(Qt::yellow);
    painter.setFont(QFont(QStringLiteral("SimHei"), 32));
    painter.drawText(QRect(w - 235, 0, w, 50), Qt::AlignLeft | Qt::AlignVCenter, VersionText());
}

QString WizardParaWidget::VersionText()
{
    // The number without the dialog's leading "V"; the letter tells lens optimisation at start-up.
    const QString number = SystemParamDialog::VersionText().mid(1);
    return QStringLiteral("%1%2").arg(SettingsHost::Instance()->LensOptimisedAtStartup() ? "Q" : "Z", number);
}

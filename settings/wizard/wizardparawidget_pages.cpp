// Settings wizard: building its pages, the fields, switches and combos on them, and the labels beside them.
#include "settings/wizard/wizardparawidget.h"

#include <QComboBox>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/languages.h"
#include "settings/io/iowidget.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"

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
        languages << TextTable[Languages::NameRow * TextLanguages + l];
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
    const bool wide = Languages::Current().wideLabels;
    const int passwordX = wide ? 1130 : 1020;
    const int passwordWidth = wide ? 195 : 250;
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
    record_->SetColumnWidths(120, 125, 1330);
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
    const int confirmX = password_->geometry().right() + 1 + (Languages::Current().wideLabels ? 25 : 10);
    confirmLabel_ = FitLabel(QRect(confirmX, 117, 300, 50), passwordFont, TextRow(227), confirm_->x() - confirmX - 5);
}

void WizardParaWidget::FitCameraHeading()
{
    cameraHeading_ = FitLabel(QRect(30, 60, 300, 50), QFont(QStringLiteral("SimHei"), 30),
                              TextRow(221).arg(camera_ + 1), 220 - 30 - 5);
}

// Advance tab.
#include "settings/dialog/advanceparamwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/boardhelpers.h"
#include "platform/osactions.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/maintenance/settingsupdates.h"
#include "widgets/kitglobals.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "settings/dialog/settingrows.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/dialog/systemparamdialog.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/modifytimewidget.h"
#include "widgets/stylehelpers.h"

namespace {
const char *const GroupFolder = "./paraGroup";
// The switches stand in columns of this many.
constexpr int SwitchesPerColumn = 6;
// The icon buttons stand in rows of this many. The widest they and the group's buttons are made: four
// icon buttons fill their row, the group's three what the list and the name field leave of theirs.
constexpr int IconButtonsPerRow = 4;
constexpr int IconButtonWidest = 200;
constexpr int GroupButtonWidest = 170;
}  // namespace

AdvanceParamWidget::AdvanceParamWidget(SystemParamDialog *dialog)
    : TabParamWidget(dialog), dialog_(dialog), controls_(SettingRows::Advance())
{
    const QList<QWidget *> fields = controls_.Build(SettingRows::AdvanceFields, this);

    // The group list, name field and backup, restore and delete buttons; a backup applies this dialog first.
    groupControls_ = new ParameterGroupWidget(this);
    groupControls_->SetApplyPending([this] {
        dialog_->StoreAllTabs();
        dialog_->ApplyParams();
    });
    groupControls_->layout()->setSpacing(10);
    groupControls_->list()->setFixedSize(150, 50);
    // The list of its names too, not the closed combo alone.
    if (auto *list = qobject_cast<ComboBox *>(groupControls_->list()))
        SetComboBoxFont(list, QFont(QStringLiteral("SimHei"), 17));
    groupControls_->nameField()->setFixedSize(150, 50);
    groupControls_->nameField()->setFont(QFont(QStringLiteral("SimHei"), 25));
    for (QPushButton *b : groupControls_->findChildren<QPushButton *>())
        b->setFixedSize(150, 50);
    auto *groupRow = new QHBoxLayout;
    groupRow->setContentsMargins(30, 0, 0, 0);
    groupRow->addWidget(groupControls_);
    groupRow->addStretch();

    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(SettingsLayout::Heading(tr("参数组"), this));
    left->addLayout(groupRow);
    left->addWidget(SettingsLayout::Heading(tr("参数编辑"), this));
    for (QWidget *field : fields)
        left->addWidget(field);
    left->addStretch();

    auto *column = new QVBoxLayout;
    column->setSpacing(20);
    column->setContentsMargins(40, 0, 10, 0);
    column->addWidget(SettingsLayout::Heading(tr("参数开关"), this));
    auto *switchGrid = new QGridLayout;
    switchGrid->setVerticalSpacing(20);
    const QList<QWidget *> switches = controls_.Build(SettingRows::AdvanceSwitches, this);
    for (int i = 0; i < switches.size(); ++i)
        switchGrid->addWidget(switches[i], i % SwitchesPerColumn, i / SwitchesPerColumn);
    column->addLayout(switchGrid);

    auto *passwordBox = new QWidget(this);
    passwordBox->setObjectName(QStringLiteral("passwordManager"));
    passwordBox->setFixedHeight(100);
    passwordBox->setStyleSheet(QStringLiteral("QWidget#passwordManager{border: 1px solid #707070}"));
    auto passwordEdit = [passwordBox] {
        auto *e = new Edit(9, passwordBox);
        e->setFixedSize(120, 50);
        e->SetAppendDigits(true);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    oldPassword_ = passwordEdit();
    password_ = passwordEdit();
    confirm_ = passwordEdit();
    auto *change = new ColorButton(TextRow(171), passwordBox, 0);
    change->setFixedSize(150, 50);
    auto *passwordRow = new QGridLayout(passwordBox);
    passwordRow->setContentsMargins(10, 4, 10, 6);
    passwordRow->setVerticalSpacing(2);
    const QString passwordLabels[3] = {tr("旧密码"), tr("新密码"), tr("确认密码")};
    Edit *passwordEdits[3] = {oldPassword_, password_, confirm_};
    QLabel *passwordCaptions[3];
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(passwordLabels[i], passwordBox);
        passwordCaptions[i] = label;
        label->setFixedHeight(34);
        // Each label stands over its field and shares with it what the button leaves of the row, so the
        // row never runs past the box and a long translation keeps its size; one longer still is drawn
        // smaller.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        passwordRow->addWidget(label, 0, i);
        passwordRow->addWidget(passwordEdits[i], 1, i, Qt::AlignLeft);
        passwordRow->setColumnStretch(i, 1);
    }
    passwordRow->addWidget(change, 1, 3);
    column->addWidget(passwordBox);

    auto button = [this](int row, const char *name) {
        auto *b = new ColorButton(TextRow(row), this, 0);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(150, 50);
        return b;
    };
    ColorButton *exportData = button(326, "pCButtonExportData");
    ColorButton *update = button(325, "pCButtonUpdateApp");
    ColorButton *exitButton = button(210, "pCButtonExit");
    ColorButton *modifyTime = button(401, "pBtnModifyTime");
    ColorButton *calibrate = button(458, "pBtnCalibrateTouch");
    ColorButton *factory = button(551, "pCButtonResoryFactorySet");
    ColorButton *version = button(615, "pCButtonVersionLibrary");
    version_ = version;
    // Four to a row, so each has the room its caption needs in every language.
    auto *buttonGrid = new QGridLayout;
    buttonGrid->setSpacing(10);
    buttonGrid->setContentsMargins(20, 0, 0, 0);
    const QList<ColorButton *> inGrid{exportData, update, exitButton, modifyTime, calibrate, factory, version};
    for (int i = 0; i < inGrid.size(); ++i)
        buttonGrid->addWidget(inGrid[i], i / IconButtonsPerRow, i % IconButtonsPerRow);
    buttonGrid->setColumnStretch(IconButtonsPerRow, 1);

    auto *right = new QVBoxLayout;
    right->addLayout(column);
    right->addLayout(buttonGrid);
    right->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(26);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(exportData, &QPushButton::clicked, this, &AdvanceParamWidget::SlotExportData);
    connect(update, &QPushButton::clicked, this, &AdvanceParamWidget::SlotUpdateApp);
    connect(factory, &QPushButton::clicked, this, &AdvanceParamWidget::SlotRestoreFactorySet);
    connect(version, &QPushButton::clicked, this, &AdvanceParamWidget::SlotToVerion);
    connect(exitButton, &QPushButton::clicked, this, &AdvanceParamWidget::SlotExit);
    connect(modifyTime, &QPushButton::clicked, this, &AdvanceParamWidget::SlotModifyTime);
    connect(calibrate, &QPushButton::clicked, this, &AdvanceParamWidget::SlotCalibration);
    connect(change, &QPushButton::clicked, this, &AdvanceParamWidget::ChangePwd);

    const struct { ColorButton *button; const char *icon; } icons[] = {
        {exportData, ":/Export.png"}, {update, ":/Update.png"}, {exitButton, ":/Shutoff.png"},
        {modifyTime, ":/ModifyTime.png"}, {calibrate, ":/Calibrate.png"}, {factory, ":/Reset.png"},
        {version, ":/Version.png"}};
    QString sheet;
    // The captions of a row stand in one band, in the middle of their buttons beside the icons: at the
    // bottom a one-line caption stood below the two-line ones the kit draws in the middle.
    for (const auto &icon : icons) {
        sheet += SettingsLayout::IconButtonRule(icon.button->objectName(), QLatin1String(icon.icon), 20, 5);
        sheet += QStringLiteral("QPushButton#%1{text-align: center;}").arg(icon.button->objectName());
        SettingsLayout::KeepCaptionOffIcon(icon.button, 20);
    }
    const struct { const char *name; const char *icon; } groupIcons[] = {
        {"pCButtonBackup", ":/Backup.png"}, {"pCButtonRestore", ":/Restore.png"}, {"pCButtonDelete", ":/Delete.png"}};
    for (const auto &icon : groupIcons) {
        sheet += SettingsLayout::IconButtonRule(QLatin1String(icon.name), QLatin1String(icon.icon), 20, 5);
        sheet += QStringLiteral("QPushButton#%1{text-align: center;}").arg(QLatin1String(icon.name));
        if (QWidget *button = findChild<QWidget *>(QLatin1String(icon.name)))
            SettingsLayout::KeepCaptionOffIcon(button, 20);
    }
    ApplyBaseStyleSheet(this, sheet);
    // Each label's column is at least as wide as its text at the tab's size, where the row has the room,
    // so a longer label is not the one drawn smaller.
    for (int i = 0; i < 3; ++i) {
        passwordCaptions[i]->ensurePolished();
        passwordRow->setColumnMinimumWidth(i, passwordCaptions[i]->fontMetrics().horizontalAdvance(passwordLabels[i]));
    }
    // The icon buttons and the group's buttons each keep one width, wide enough, as far as their rows
    // have room, that no caption needs a word broken or is drawn far smaller than the others.
    QList<QPushButton *> iconButtons;
    for (const auto &icon : icons)
        iconButtons << icon.button;
    CaptionFit::WidenGroupAlike(iconButtons, IconButtonWidest);
    QList<QPushButton *> groupButtons;
    for (const auto &icon : groupIcons) {
        if (auto *button = findChild<QPushButton *>(QLatin1String(icon.name)))
            groupButtons << button;
    }
    CaptionFit::WidenGroupAlike(groupButtons, GroupButtonWidest);
}

QLineEdit *AdvanceParamWidget::groupNameField() const
{
    return groupControls_->nameField();
}

QComboBox *AdvanceParamWidget::groupCombo() const
{
    return groupControls_->list();
}

void AdvanceParamWidget::LoadFromRecord()
{
    controls_.Load(*SysParamEdit);
    groupFolder_.setPath(QLatin1String(GroupFolder));
    if (!groupFolder_.exists())
        QDir().mkpath(QLatin1String(GroupFolder));
    // The list shows the group in use, the name field its name, as on the wizard.
    groupControls_->ParaGroupUpdateList();
    groupControls_->nameField()->setText(groupControls_->list()->currentText());
}

void AdvanceParamWidget::StoreToRecord()
{
    controls_.Store(*SysParamEdit);
}

void AdvanceParamWidget::SlotExit()
{
    SettingsMaintenance::Exit(
        [this] {
            dialog_->StoreAllTabs();
            dialog_->ApplyParams();
        },
        true);
}

void AdvanceParamWidget::SlotModifyTime()
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return;
    auto *picker = new modifyTimeWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget *window = SettingsHost::Instance()->Window())
        picker->move(window->geometry().center() - picker->rect().center());
    // Not window-modal: tied on showing to the settings dialog, it would block the dialog, which has to
    // stay usable (its presses close an open time pop-up) while the chooser is open.
    connect(picker, &modifyTimeWidget::sendModifyTime, this, &AdvanceParamWidget::ModifyTimeChosen);
    picker->CloseWith(this);
    picker->show();
}

void AdvanceParamWidget::ModifyTimeChosen(const QDateTime &time)
{
    SettingsMaintenance::SetClockAndRestart(time, [this] {
        dialog_->StoreAllTabs();
        dialog_->ApplyParams();
    });
}

void AdvanceParamWidget::SlotCalibration()
{
    // The application outlives the dialog, which may be closed before the calibration ends.
    SettingsMaintenance::Calibrate(qApp);
}

void AdvanceParamWidget::ChangePwd()
{
    SettingsMaintenance::ChangePassword(oldPassword_, password_, confirm_, &SettingsMaintenance::Notice);
}

QString AdvanceParamWidget::InstallFolder()
{
    return SettingsUpdates::InstallFolder();
}

void AdvanceParamWidget::SlotExportData()
{
    SettingsUpdates::ExportToUsb();
}

void AdvanceParamWidget::SlotUpdateApp()
{
    SettingsUpdates::UpdateFromUsb(this);
}

void AdvanceParamWidget::SlotRestoreFactorySet()
{
    SettingsUpdates::RestoreFactorySet();
}

void AdvanceParamWidget::SlotToVerion()
{
    SettingsUpdates::OpenVersionLibrary(version_);
}

// Settings wizard: building its pages, the settings on them from the rows, its buttons and the labels beside them.
#include "settings/wizard/wizardparawidget.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/languages.h"
#include "settings/io/iowidget.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/dialog/settingrow.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "vision/engine/cameralink.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"

namespace {
// The input-output page's painted labels, each beside the combo of its slot: the spare signals' roles,
// then the outputs' initial states.
struct IoLabel { int slot; int row; };
const IoLabel IoLabels[] = {{Slot::SpareInput3Role, 203}, {Slot::SpareOutput3Role, 334}, {108, 273},
                            {109, 274},  {110, 275}, {111, 281}};

// Makes the combos of a column one width, the least that shows each one's widest choice at its font, each
// keeping its right edge; returns the room they take.
QRect WidenColumn(const QList<ComboBox *> &column)
{
    int width = 0;
    for (ComboBox *box : column) {
        QStringList choices;
        for (int i = 0; i < box->count(); ++i)
            choices << box->itemText(i);
        width = qMax(width, CaptionFit::WidthToShowChoices(box, choices, 0));
    }
    QRect taken;
    for (ComboBox *box : column) {
        const int right = box->geometry().right();
        box->setFixedWidth(width);
        box->move(right + 1 - width, box->y());
        taken |= box->geometry();
    }
    return taken;
}
}  // namespace

ComboBox *WizardParaWidget::AddCombo(int page, const QStringList &items, const QRect &at)
{
    ComboBox *box = SettingsLayout::Combo(items, this);
    box->setFixedSize(at.size());
    box->move(at.topLeft());
    SetComboBoxFont(box, QFont(QStringLiteral("SimHei"), 25));
    // At this size a choice fills the field to the arrow's box: a margin on each side keeps it off the
    // combo's edge and clear of the arrow.
    SettingsLayout::KeepChoiceClear(box);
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
    static_assert(int(PageSystem) == int(SettingRow::WizardSystem) && int(PageCamera) == int(SettingRow::WizardCamera)
                      && int(PageIo) == int(SettingRow::WizardIo) && int(PageAdvance) == int(SettingRow::WizardAdvance),
                  "the rows name the wizard's pages by its own numbers");
    // The settings of each page, from the rows.
    for (int page : {PageSystem, PageCamera, PageIo, PageAdvance}) {
        pageWidgets_[page] << controls_[page].BuildWizardPage(page, this);
        // The rows' combos, at the wizard's large size, keep their choices clear of the arrow as its own do.
        for (const SettingRow *row : controls_[page].builtRows()) {
            if (row->isCombo())
                SettingsLayout::KeepChoiceClear(static_cast<ComboBox *>(controls_[page].control(row)));
        }
    }

    // Page 0, system. The sync switch is worded for the IO mode in use when the wizard is built.
    const bool twoMoulds = SysParamLive && (SysParamLive->slot[Slot::IoMode] == 1 || SysParamLive->slot[Slot::IoMode] == 2);
    if (twoMoulds)
        switchFor(PageSystem, Slot::CavityUsesProductParams)->setText(TextRow(514));
    auto *resetCount = AddButton(PageSystem, TextRow(172), QRect(1640, 110, 150, 55));
    connect(resetCount, &QPushButton::clicked, this, &WizardParaWidget::ResetTotal);
    QStringList languages;
    for (int l = 0; l < TextLanguages; ++l)
        languages << TextTable[Languages::NameRow * TextLanguages + l];
    language_ = AddCombo(PageSystem, languages, QRect(1640, 175, 150, 55));
    connect(language_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WizardParaWidget::SlotChangeLan);
    auto *shutDown = AddButton(PageSystem, TextRow(209), QRect(1640, 240, 150, 55));
    connect(shutDown, &QPushButton::clicked, this, &WizardParaWidget::SlotShutDown);
    // The column of these three is as wide as the language combo needs to show each language's name at
    // its font (简体中文 takes more than 150 pixels beside the arrow); it keeps its right edge.
    const int column = CaptionFit::WidthToShowChoices(language_, languages, 4);
    for (QWidget *w : std::initializer_list<QWidget *>{resetCount, language_, shutDown}) {
        w->setFixedWidth(column);
        w->move(1790 - column, w->y());
    }
    // The page's switches, all of one width, end before that column.
    for (const SettingRow *row : controls_[PageSystem].builtRows()) {
        if (!row->isSwitch())
            continue;
        QWidget *control = controls_[PageSystem].control(row);
        control->setFixedWidth(qMin(control->width(), language_->x() - 10 - control->x()));
    }

    // Page 1, camera. The heading and its unit note stand on their own line, as the other pages'
    // headings do; the row of buttons stands under its line, each over the column of step buttons it
    // sits above, and the value rows follow with a gap, so the long headings (カメラ 1 パラメータ) show
    // at their size rather than squeezed before the first button.
    auto *restore = AddButton(PageCamera, TextRow(526), QRect(220, CameraButtonTop, 120, 60));
    auto *autoExposure = AddButton(PageCamera, TextRow(500), QRect(350, CameraButtonTop, 120, 60));
    showMode_ = AddButton(PageCamera, TextRow(300), QRect(650, CameraButtonTop, 120, 60));
    auto *next = AddButton(PageCamera, TextRow(163), QRect(780, CameraButtonTop, 120, 60));
    for (const SettingRow *row : controls_[PageCamera].builtRows()) {
        if (row->control == SettingRow::Control::Field) {
            QWidget *control = controls_[PageCamera].control(row);
            control->move(control->x(), control->y() + CameraRowsDown);
        }
    }
    order_ = AddButton(PageCamera, TextRow(396), QRect(1550, 60, 200, 55));
    connect(restore, &QPushButton::clicked, this, &WizardParaWidget::SlotRestoreDefaultSettings);
    connect(autoExposure, &QPushButton::clicked, this, &WizardParaWidget::SlotAutoExposeTime);
    connect(showMode_, &QPushButton::clicked, this, &WizardParaWidget::SlotChangeShowMode);
    connect(next, &QPushButton::clicked, this, &WizardParaWidget::SlotChangeCamera);
    connect(order_, &QPushButton::clicked, this, &WizardParaWidget::SlotTuneCamera);
    for (const SettingRow *row : controls_[PageCamera].builtRows()) {
        if (row->perCamera && row->control == SettingRow::Control::Field) {
            connect(controls_[PageCamera].field(row->slot), &EditBox::valueChanged, this,
                    [this, row](int value) { CameraValueChanged(*row, value); });
        }
    }
    connect(switchFor(PageCamera, Slot::AutoWideDynamic), &QCheckBox::stateChanged, this, [](int state) {
        SysParamEdit->slot[Slot::AutoWideDynamic] = state;
        for (int cam = 0; cam < CameraCount; ++cam) {
            if (CameraLink *view = SettingsHost::Instance()->CameraView(cam))
                view->SetAutoWDR(true);
        }
    });

    // Page 3, input and output. Its two columns of combos (the spare signals' roles and the outputs'
    // initial states after their labels; the board's port, mode and sub-mode at the right) are each as
    // wide as their widest choice needs at their font (型開完了, 2色成形機 take more than the combos'
    // own width beside the arrow) and keep their right edge; the switches in the right column's rows end
    // before it.
    const QList<ComboBox *> roleColumn{combo(PageIo, Slot::SpareInput3Role), combo(PageIo, Slot::SpareOutput3Role),
                                       combo(PageIo, 108), combo(PageIo, 109), combo(PageIo, 110), combo(PageIo, 111)};
    WidenColumn(roleColumn);
    const QRect boardRows = WidenColumn({combo(PageIo, Slot::SerialPortIndex), combo(PageIo, Slot::IoModeChosen),
                                         combo(PageIo, Slot::IoSubMode)});
    for (const SettingRow *row : controls_[PageIo].builtRows()) {
        QWidget *control = controls_[PageIo].control(row);
        if (row->isSwitch() && control->geometry().intersects(boardRows))
            control->setFixedWidth(qMin(control->width(), boardRows.left() - 10 - control->x()));
    }
    connect(combo(PageIo, Slot::IoModeChosen), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &WizardParaWidget::SlotChangeSysFun);

    // Page 4, advanced.
    // The shared group controls, laid out as the wizard's own: name and backup, list and restore, delete.
    groups_ = new ParameterGroupWidget(this);
    if (QLayout *row = groups_->layout()) {
        while (QLayoutItem *item = row->takeAt(0))
            delete item;
        row->setEnabled(false);
    }
    groups_->setGeometry(30, 115, 520, 190);
    groups_->nameField()->setGeometry(0, 0, 250, 60);
    groups_->nameField()->setFont(QFont(QStringLiteral("SimHei"), 25));
    groups_->list()->setGeometry(0, 65, 250, 60);
    // The list of its names too, not the closed combo alone.
    if (auto *list = qobject_cast<ComboBox *>(groups_->list()))
        SetComboBoxFont(list, QFont(QStringLiteral("SimHei"), 25));
    SetComboBoxStyle(groups_->list(), 60);
    const struct { const char *name; int row; int y; } groupButtons[] = {
        {"pCButtonBackup", 182, 0}, {"pCButtonRestore", 183, 65}, {"pCButtonDelete", 184, 130}};
    for (const auto &b : groupButtons) {
        if (auto *button = groups_->findChild<QPushButton *>(QLatin1String(b.name))) {
            button->setText(TextRow(b.row));
            button->setGeometry(267, b.y, 150, 60);
            // A long caption takes the room before the next column of buttons rather than shrinking.
            CaptionFit::WidenToLargestSize(button, 250);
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
    BuildPasswordGroup();
    PlaceAdvanceSwitches();
    // The factory restore and the version library stand beside the first switches under the group.
    const int besideSwitches = passwordClosingLine_.bottom() + 1 + PasswordRowGap;
    connect(AddButton(PageAdvance, TextRow(551), QRect(PasswordButtonX, besideSwitches, 150, 50)),
            &QPushButton::clicked, this, &WizardParaWidget::SlotRestoreFactorySet);
    version_ = AddButton(PageAdvance, TextRow(615),
                         QRect(PasswordButtonX, besideSwitches + AdvanceSwitchPitch, 150, 50));
    connect(version_, &QPushButton::clicked, this, &WizardParaWidget::SlotToVerion);
    // Filled and stored, never shown.
    CheckBox *templateIsNg = switchFor(PageAdvance, Slot::TemplateIsNg);
    pageWidgets_[PageAdvance].removeOne(templateIsNg);
    templateIsNg->hide();
    connect(switchFor(PageAdvance, Slot::FactoryParamsSwitch), &QCheckBox::toggled, this,
            &WizardParaWidget::DoChangePage);

    // Page 5, operator log.
    record_ = new RecordWidget(this);
    record_->setGeometry(5, 50, 1800, 795);
    record_->SetColumnWidths(120, 125, 1330);
    pageWidgets_[PageRecord] << record_;
}

QStringList WizardParaWidget::PasswordLabelTexts()
{
    return {tr("旧密码："), TextRow(226), TextRow(227)};
}

void WizardParaWidget::BuildPasswordGroup()
{
    // One block under the heading's line: the old password, the new one and its confirmation one under
    // the other, each field after its painted label, the labels' column as wide as the longest label
    // takes at its font (新パスワード：), the fields reaching to the change button, which stands beside
    // the last of them; the closing line under the block. Nothing of it crosses either line.
    const int right = width() / 2 + 30;
    const QFontMetrics labelMetrics(PasswordLabelFont());
    int labelRoom = 0;
    for (const QString &label : PasswordLabelTexts())
        labelRoom = qMax(labelRoom, labelMetrics.horizontalAdvance(label));
    const int fieldX = right + labelRoom + PasswordLabelGap;
    const int fieldWidth = qMax(MinPasswordWidth, PasswordButtonX - PasswordButtonGap - fieldX);
    Edit *fields[3];
    for (int i = 0; i < 3; ++i) {
        auto *e = new Edit(5, this);
        e->setGeometry(fieldX, PasswordTop + i * PasswordPitch, fieldWidth, PasswordRowHeight);
        e->setEchoMode(QLineEdit::Password);
        e->SetAppendDigits(true);
        e->setFont(QFont(QStringLiteral("SimHei"), 25));
        pageWidgets_[PageAdvance] << e;
        fields[i] = e;
    }
    oldPassword_ = fields[0];
    password_ = fields[1];
    confirm_ = fields[2];
    changePassword_ = AddButton(PageAdvance, TextRow(171),
                                QRect(PasswordButtonX, confirm_->y(), PasswordButtonWidth, PasswordRowHeight));
    connect(changePassword_, &QPushButton::clicked, this, &WizardParaWidget::ChangePwd);
    const int groupRight = changePassword_->geometry().right();
    passwordTitleLine_ = QRect(right, PasswordTitleLineY, groupRight + 1 - right, LineHeight);
    const int closingY = confirm_->geometry().bottom() + 1 + PasswordRowGap;
    passwordClosingLine_ = QRect(right, closingY, groupRight + 1 - right, LineHeight);
    passwordGroup_ = QRect(QPoint(right, 60), passwordClosingLine_.bottomRight());
}

void WizardParaWidget::PlaceAdvanceSwitches()
{
    // The shown switches in one column under the password group, in their rows' order, ending above
    // the page buttons.
    QList<QWidget *> column;
    for (const SettingRow *row : controls_[PageAdvance].builtRows()) {
        if (row->isSwitch() && row->slot != Slot::TemplateIsNg)
            column << controls_[PageAdvance].control(row);
    }
    std::stable_sort(column.begin(), column.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    int top = passwordClosingLine_.bottom() + 1 + PasswordRowGap;
    for (QWidget *control : column) {
        control->move(control->x(), top);
        top += AdvanceSwitchPitch;
    }
}

void WizardParaWidget::SpreadIoColumn()
{
    // The rows of the column, each with its caption: a field's own label, which a two-line caption
    // makes taller than the row, or the label painted at a combo's row, as high as the combo.
    struct Row { QWidget *control; QRect caption; };
    QList<Row> rows;
    for (const SettingRow *row : controls_[PageIo].builtRows()) {
        QWidget *control = controls_[PageIo].control(row);
        if (row->control == SettingRow::Control::Field) {
            const QLabel *caption = static_cast<EditBox *>(control)->captionLabel();
            rows << Row{control, caption->geometry().translated(control->pos())};
        }
    }
    for (const IoLabel &label : IoLabels)
        if (ComboBox *box = combo(PageIo, label.slot))
            rows << Row{box, box->geometry()};
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.caption.top() < b.caption.top(); });
    int limit = TitleBarHeight;
    for (const Row &row : rows) {
        const int down = qMax(0, limit - row.caption.top());
        row.control->move(row.control->x(), row.control->y() + down);
        limit = row.caption.bottom() + down + 1 + CaptionGap;
    }
    PlaceIoLabels();
}

WizardParaWidget::PaintedLabel WizardParaWidget::LabelInRoom(const QRect &box, const QFont &font, const QString &text,
                                                          int room)
{
    // The box is the room, so the style draws the label where it has room and nowhere else; it is given
    // the label's own font and makes it smaller there only where the text would not stand in that room.
    return PaintedLabel{QRect(box.topLeft(), QSize(room, box.height())), font, text};
}

void WizardParaWidget::Draw(QPainter &painter, const PaintedLabel &label) const
{
    // Through the style, in the painter's pen, like the controls' captions.
    painter.setFont(label.font);
    style()->drawItemText(&painter, label.box, Qt::AlignLeft | Qt::AlignVCenter, palette(), true, label.text,
                          QPalette::NoRole);
}

void WizardParaWidget::PlaceLabels()
{
    PlaceCameraHeading();
    PlaceIoLabels();
    // Each password label stands in its field's row and ends where the field begins. Their boxes are the
    // room they have, so what the style draws there is what shows.
    const int right = width() / 2 + 30;
    const QStringList texts = PasswordLabelTexts();
    const Edit *fields[3] = {oldPassword_, password_, confirm_};
    for (int i = 0; i < 3; ++i) {
        const int room = fields[i]->x() - right - PasswordLabelGap;
        passwordLabels_[i] = LabelInRoom(QRect(right, fields[i]->y(), room, fields[i]->height()), PasswordLabelFont(),
                                      texts[i], room);
    }
}

void WizardParaWidget::PlaceIoLabels()
{
    // The input-output labels stand in the page's column of row captions, at their font, in their combo's
    // row; they reach to their combo, so longer translations are not cut off.
    QLabel *rowCaption = field(PageIo, Slot::InputTimeoutSeconds)->captionLabel();
    rowCaption->ensurePolished();  // the captions' size comes with the program's style sheet
    const QFont ioFont = rowCaption->font();
    const int room = combo(PageIo, Slot::SpareInput3Role)->x() - 30 - 5;
    ioLabels_.clear();
    for (const IoLabel &label : IoLabels) {
        const ComboBox *box = combo(PageIo, label.slot);
        ioLabels_ << LabelInRoom(QRect(30, box->y(), room, box->height()), ioFont, TextRow(label.row), room);
    }
}

void WizardParaWidget::PlaceCameraHeading()
{
    // The heading's line runs to the right column's switches; the unit note stands after the heading, at
    // its usual place where the heading leaves it free.
    const QFont headingFont(QStringLiteral("SimHei"), 30);
    const QFont noteFont(QStringLiteral("SimHei"), 25);
    const QString heading = TextRow(221).arg(camera_ + 1);
    const QString note = TextRow(214);
    const int noteWidth = QFontMetrics(noteFont).horizontalAdvance(note);
    const int headingRoom = CameraHeadingEnd - 30 - CameraNoteGap - noteWidth;
    const int headingWidth = qMin(QFontMetrics(headingFont).horizontalAdvance(heading), headingRoom);
    cameraHeading_ = LabelInRoom(QRect(30, 60, headingWidth, 50), headingFont, heading, headingRoom);
    const int noteX = qMax(485, 30 + headingWidth + CameraNoteGap);
    unitNote_ = LabelInRoom(QRect(noteX, 60, noteWidth, 50), noteFont, note, CameraHeadingEnd - noteX);
}

QFont WizardParaWidget::PasswordLabelFont()
{
    return QFont(QStringLiteral("SimHei"), 25);
}

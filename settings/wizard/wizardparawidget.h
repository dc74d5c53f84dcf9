// The in-window settings wizard: the system settings as pages (system, camera, input-output, advanced,
// operator log) over the working record, the camera page's values pushed to the running cameras as they
// change, and the Confirm that stores the pages and applies; made hidden and opened from the hardware
// configuration page.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "settings/dialog/settingcontrols.h"
#include "settings/settingslayout.h"

class CheckBox;
class ColorButton;
class ComboBox;
class Edit;
class EditBox;
class IOWidget;
class ModifyTimeWidget;
class ParameterGroupWidget;
class QPainter;
class QTimer;
class RecordWidget;

class WizardParaWidget : public QWidget
{
    Q_OBJECT
public:
    enum Page { PageSystem = 0, PageCamera = 1, PageNetwork = 2, PageIo = 3, PageAdvance = 4, PageRecord = 5 };

    explicit WizardParaWidget(QWidget *parent = nullptr);
    ~WizardParaWidget() override;

    IOWidget *StepsScreen() const { return steps_; }
    int currentPage() const { return page_; }
    int GetoutSet() const { return camera_; }
    // The control of `slot` on `page` (null when there is none).
    EditBox *field(int page, int slot) const;
    CheckBox *switchFor(int page, int slot) const;
    ComboBox *combo(int page, int slot) const;
    ColorButton *pageButton(int index) const { return pageButtons_.value(index); }
    ComboBox *languageCombo() const { return language_; }
    // How much lower than their rows place them the camera page's value rows stand, below its buttons.
    static constexpr int CameraRowsDown = 70;
    // Room between a combo's choice and its left edge, and between the choice and the arrow's box.
    static constexpr int ComboTextMargin = SettingsLayout::ComboTextMargin;
    static constexpr int ComboArrowGap = SettingsLayout::ComboArrowGap;
    ParameterGroupWidget *groupControls() const { return groups_; }
    Edit *oldPasswordField() const { return oldPassword_; }
    // The advanced page's password group: the room from its heading to its closing line, which holds its
    // three fields, their labels and the change button; and its two lines, under the heading and closing
    // the group.
    QRect passwordGroup() const { return passwordGroup_; }
    QRect passwordTitleLine() const { return passwordTitleLine_; }
    QRect passwordClosingLine() const { return passwordClosingLine_; }
    // The lines the shown page paints under its headings and between its blocks.
    QList<QRect> pageLines() const;
    ColorButton *changePasswordButton() const { return changePassword_; }
    // The labels of the old password, the new one and the confirmation.
    static QStringList PasswordLabelTexts();
    Edit *passwordField() const { return password_; }
    Edit *confirmField() const { return confirm_; }
    QTimer *exposureTimer() const { return exposureTimer_; }
    QString serialLabel() const { return serial_; }
    // The title bar's version: "Q" (lens optimisation on at start-up) or "Z", then the version number.
    static QString VersionText();

    // Fills every control from the working record; the record is left as it is.
    void LoadFromRecord();
    // Writes the controls the operator changed since the fill into the working record.
    void StoreToRecord();

public slots:
    void SlotToCommon();
    void SlotToCamera();
    void SlotToNetwork();
    void SlotToIO();
    void SlotToAdvance();
    void SlotToRecord();
    void DoChangePage();
    void SlotShowIOWidget();
    void SlotShowCustomIONameWidget();
    void SlotChangeSysFun(int index);
    void SlotChangeLan(int index);
    // Camera page.
    void SlotChangeCamera();
    void SlotAutoExposeTime();
    void SlotAutoExposeTimeTimeout();
    void SlotChangeShowMode();
    void SlotTuneCamera();
    void SlotRestoreDefaultSettings();
    // Maintenance.
    void ResetTotal();
    void SlotShutDown();
    void SlotExit();
    void SlotModifyTime();
    void SlotCalibration();
    void ChangePwd();
    void SlotUpdateApp();
    void SlotRestoreFactorySet();
    void SlotToVerion();
    void SlotExportData();
    // The apply: service level, store, algorithm check, confirmation, change line, live record saved.
    void accept();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A label the page paints left-aligned in `box` at its own font, which the style makes smaller where
    // the text would run into the control beside it. Laid out when the pages are built, as the texts
    // change only with the language (the camera heading with the camera), so paint only draws it.
    struct PaintedLabel { QRect box; QFont font; QString text; };
    ComboBox *AddCombo(int page, const QStringList &items, const QRect &at);
    ColorButton *AddButton(int page, const QString &text, const QRect &at);
    // The row a camera value of the current camera lives in: its own, or for a thermal camera the one it
    // stands in instead.
    const SettingRow &ValueRow(const SettingRow &row) const;
    // The camera page's value handler: the working record and, for image values, the camera.
    void CameraValueChanged(const SettingRow &row, int value);
    // The current camera's values shown without their handlers (nothing written).
    void ShowCameraFields();
    // The camera page's controls shown as the factory switch, the simple display and the camera's kind
    // have them.
    void ShowCameraControls();
    // Whether the camera's value in `row`'s slot is shown by another field of the page (a thermal
    // camera's range, kept in its contrast slot).
    bool ShownElsewhere(const SettingRow &row) const;
    // The same, and the camera gets the stored values.
    void ShowCameraValues();
    bool FactoryShown() const;
    bool DetailsShown() const;
    void BuildPages();
    // The painted labels beside the pages' controls, laid out after the controls they end at.
    void PlaceLabels();
    void PlaceIoLabels();
    void PlaceCameraHeading();
    // The input-output page's column of rows (its fields, and the combos with their painted labels): each
    // row moved down as far as its caption needs to keep a gap to the caption above it (two-line captions
    // reach above and below their row) and to the title bar; a row with room keeps its place.
    void SpreadIoColumn();
    static constexpr int CaptionGap = 6;
    static constexpr int TitleBarHeight = 50;
    // The password group: the heading's line, the three rows of label and field one under the other, the
    // change button beside the last, the closing line; the page's switches stand in a column under it.
    void BuildPasswordGroup();
    void PlaceAdvanceSwitches();
    // The painted password labels' font, and the password group's places: the gap between a label and its
    // field, between the fields and the change button and between the rows, lines and switches under each
    // other; the heading's line, the rows, the button.
    static QFont PasswordLabelFont();
    static constexpr int PasswordLabelGap = 10;
    static constexpr int PasswordRowGap = 5;
    static constexpr int PasswordButtonGap = 10;
    static constexpr int PasswordTitleLineY = 110;
    static constexpr int PasswordTop = 118;
    static constexpr int PasswordPitch = 55;
    static constexpr int PasswordRowHeight = 50;
    static constexpr int PasswordButtonX = 1630;
    static constexpr int PasswordButtonWidth = 150;
    static constexpr int LineHeight = 5;
    static constexpr int MinPasswordWidth = 150;
    static constexpr int AdvanceSwitchPitch = 54;
    static constexpr int AdvanceGroupsLineY = 310;
    // The camera page: its heading line ends before the right column's switches, the unit note keeps a
    // gap after the heading, the row of buttons stands under the heading's line.
    static constexpr int CameraHeadingEnd = 920;
    static constexpr int CameraNoteGap = 20;
    static constexpr int CameraButtonTop = 118;
    static PaintedLabel LabelInRoom(const QRect &box, const QFont &font, const QString &text, int room);
    void Draw(QPainter &painter, const PaintedLabel &label) const;

    int page_ = PageSystem;
    int camera_ = 0;
    int simple_ = 0;
    QString serial_;
    // The settings of pages 0, 1, 3 and 4, built from the rows.
    SettingControls controls_[6];
    QList<QWidget *> pageWidgets_[6];
    QList<ColorButton *> pageButtons_;
    ComboBox *language_ = nullptr;
    ParameterGroupWidget *groups_ = nullptr;
    Edit *oldPassword_ = nullptr;
    Edit *password_ = nullptr;
    Edit *confirm_ = nullptr;
    ColorButton *showMode_ = nullptr;
    ColorButton *order_ = nullptr;
    ColorButton *version_ = nullptr;
    RecordWidget *record_ = nullptr;
    QTimer *exposureTimer_ = nullptr;
    // The clock dialog, a window of its own (a box without window frame), made once with the wizard.
    ModifyTimeWidget *clock_ = nullptr;
    IOWidget *steps_ = nullptr;
    PaintedLabel cameraHeading_;
    PaintedLabel unitNote_;
    QList<PaintedLabel> ioLabels_;  // the first two always, the rest with the factory settings
    // The old password's, the new password's and the confirmation's, in the order of their rows.
    PaintedLabel passwordLabels_[3];
    ColorButton *changePassword_ = nullptr;
    QRect passwordGroup_;
    QRect passwordTitleLine_;
    QRect passwordClosingLine_;
};

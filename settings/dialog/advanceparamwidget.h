// The advance tab of the settings dialog: nine detection and display values, eleven switches (and the main
// window's "save all as test images" switch), the password change and the maintenance buttons (parameter
// groups, export, updates, exit, clock, touch calibration, factory restore, update download).
#pragma once

#include <QDir>

#include "settings/dialog/settingcontrols.h"
#include "settings/dialog/tabparamwidget.h"

class CheckBox;
class ColorButton;
class Edit;
class EditBox;
class ParameterGroupWidget;
class QComboBox;
class QLineEdit;
class SystemParamDialog;

class AdvanceParamWidget : public TabParamWidget
{
    Q_OBJECT
public:
    explicit AdvanceParamWidget(SystemParamDialog *dialog);

    void LoadFromRecord() override;
    void StoreToRecord() override;

    EditBox *field(int slot) const { return controls_.field(slot); }
    CheckBox *switchFor(int slot) const { return controls_.switchFor(slot); }
    CheckBox *saveAllSwitch() const { return controls_.saveAllSwitch(); }
    Edit *oldPasswordField() const { return oldPassword_; }
    Edit *passwordField() const { return password_; }
    Edit *confirmField() const { return confirm_; }
    QLineEdit *groupNameField() const;
    QComboBox *groupCombo() const;
    ParameterGroupWidget *groupControls() const { return groupControls_; }
    ColorButton *versionButton() const { return version_; }

public slots:
    void SlotExportData();
    void SlotUpdateApp();
    void SlotRestoreFactorySet();
    void SlotToVerion();
    void SlotExit();
    void SlotModifyTime();
    void SlotCalibration();
    void ChangePwd();
    // The installation folder is the working folder of the program ("/root/bin-AOI" on the panel PC):
    // the USB export copies it and the USB and factory drop files go into it.
    static QString InstallFolder();
    // The clock chosen in the clock widget.
    void ModifyTimeChosen(const QDateTime &time);

private:

    SystemParamDialog *dialog_;
    QDir groupFolder_;
    // Fields and switches, from the tab's rows.
    SettingControls controls_;
    ParameterGroupWidget *groupControls_;
    Edit *oldPassword_;
    Edit *password_;
    Edit *confirm_;
    ColorButton *version_ = nullptr;
};

// The camera tab of the settings dialog: one camera at a time, its acquisition values written into the
// working record and pushed to the running camera as they change, its enable, mirror and colour switches,
// the frame-rate index, the detection switches of all cameras, and a see-through simple display.
#pragma once

#include "settings/dialog/settingcontrols.h"
#include "settings/dialog/tabparamwidget.h"

class CheckBox;
class ColorButton;
class EditBox;
class QLabel;

class CameraParamWidget : public TabParamWidget
{
    Q_OBJECT
public:
    // Switches A1..A17 of the right column, then B1..B3, in the order of the tab's rows.
    enum SwitchIndex { A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16, A17, B1, B2, B3,
                       SwitchCount };
    // The five per-camera fields, then the speed field.
    enum FieldIndex { FieldExposure, FieldGain, FieldSharpness, FieldContrast, FieldGamma, FieldSpeed, FieldCount };

    explicit CameraParamWidget(QWidget *dialog);

    void LoadFromRecord() override;
    void StoreToRecord() override;

    int currentCamera() const { return camera_; }
    EditBox *field(int index) const { return fields_[index]; }
    CheckBox *switchAt(int index) const { return switches_[index]; }
    // The switch of `slot` (camera 0's slot for the per-camera ones).
    CheckBox *switchFor(int slot) const { return controls_.switchFor(slot); }
    CheckBox *enableSwitch() const { return enable_; }
    ColorButton *orderButton() const { return order_; }

signals:
    void showModeChange(int simple);

public slots:
    void SlotChangeShowMode();
    void NextCamera();
    void SlotRestoreDefaults();
    void SlotOneKeyExposure();
    void SlotCameraOrder();

private:
    void ApplyCameraKind();
    // The record slot of field `index` for the current camera's kind (camera 0's slot).
    int FieldBase(int index) const;
    void FieldChanged(int index, int value);
    void SetPerCameraControls();

    QWidget *dialog_;
    int camera_ = 0;
    bool thermal_ = false;
    int simple_ = 1;  // toggled to full display at construction
    QLabel *title_;
    CheckBox *enable_;
    ColorButton *restore_;
    ColorButton *autoExposure_;
    ColorButton *showMode_;
    ColorButton *nextCamera_;
    // The switches and the speed field, from the tab's rows.
    SettingControls controls_;
    EditBox *fields_[FieldCount];
    CheckBox *switches_[SwitchCount];
    QLabel *switchHeading_;
    QLabel *orderLabel_;
    ColorButton *order_;
};

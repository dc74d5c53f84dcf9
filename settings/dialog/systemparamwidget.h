// The system tab of the settings dialog: detection delays, re-checks, two detection values, six system
// switches, the counter reset, the language choice (confirm, apply, save, reboot) and the power button.
#pragma once

#include "settings/dialog/settingcontrols.h"
#include "settings/dialog/tabparamwidget.h"

class CheckBox;
class ColorButton;
class ComboBox;
class EditBox;
class SystemParamDialog;

class SystemParamWidget : public TabParamWidget
{
    Q_OBJECT
public:
    explicit SystemParamWidget(SystemParamDialog *dialog);

    void LoadFromRecord() override;
    void StoreToRecord() override;

    ComboBox *languageCombo() const { return language_; }
    ColorButton *resetButton() const { return reset_; }
    ColorButton *powerButton() const { return power_; }
    EditBox *field(int slot) const { return controls_.field(slot); }
    CheckBox *switchFor(int slot) const { return controls_.switchFor(slot); }

public slots:
    void SlotResetCounters();
    void SlotLanguage(int index);

private:
    SystemParamDialog *dialog_;
    // Fields and switches, from the tab's rows.
    SettingControls controls_;
    ComboBox *language_;
    ColorButton *reset_;
    ColorButton *power_;
};

// The input-output tab of the settings dialog: machine-side timing, the roles of spare input 4 and output
// 4, the resting state of the outputs, the output-cutting switches, the IO mode with its mould side and the
// IO board's serial port; everything stored on OK.
#pragma once

#include "settings/dialog/settingcontrols.h"
#include "settings/dialog/tabparamwidget.h"

#include <QList>

class CheckBox;
class ComboBox;
class EditBox;
class QLabel;
class QVBoxLayout;

class InputOutputParamWidget : public TabParamWidget
{
    Q_OBJECT
public:
    explicit InputOutputParamWidget(QWidget *dialog);

    void LoadFromRecord() override;
    void StoreToRecord() override;

    EditBox *field(int slot) const { return controls_.field(slot); }
    ComboBox *combo(int slot) const { return controls_.combo(slot); }
    CheckBox *switchFor(int slot) const { return controls_.switchFor(slot); }
    ComboBox *ioModeCombo() const { return ioMode_; }
    ComboBox *sideCombo() const { return side_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A switch of the long column that one line would draw far smaller than the others takes two lines
    // at their size; the column's gaps give up what the two lines add, so it keeps its height.
    void FitSwitchColumn();

    // Every control of the tab, from its rows; the mode, side and port combos are among them.
    SettingControls controls_;
    ComboBox *ioMode_;
    ComboBox *side_;
    ComboBox *port_;
    QVBoxLayout *switchColumn_;
    QList<CheckBox *> columnSwitches_;
    // The labels of the mode and port rows.
    QList<QLabel *> rowLabels_;
};

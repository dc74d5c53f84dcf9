// The multiple-detection IO screen of the settings wizard: step count, and per step the trigger input, the
// outputs it drives and its cut mode. The rules live in IoStepRules; confirming writes the working record.
#pragma once

#include <QList>
#include <QWidget>

#include "settings/io/iosteprules.h"

class ComboBox;
class IOCheckComBO;

class IOWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IOWidget(QWidget *parent);

    IOCheckComBO *Row(int row) const { return rows_.value(row); }
    ComboBox *StepCountList() const { return steps_; }

    // The name indices in use on this screen (board inputs and outputs 0..9).
    int InputName(int k) const { return inputNames_[k]; }
    int OutputName(int k) const { return outputNames_[k]; }
    void SetNames(const int inputs[10], const int outputs[10]);
    // Every row shows the rules again, with the current names and language.
    void Relabel();

signals:
    // After a confirmed set-up: the wizard shows its page again.
    void confirmed();

public slots:
    void reset();
    void SlotChangeDetectNum(int index);
    void SlotClickCheckBox(int detect, int column, int state);
    void SlotChangeTrigin(int detect, int input);
    void accept();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IoStepRules rules_;
    int inputNames_[10] = {};
    int outputNames_[10] = {};
    ComboBox *steps_;
    QList<IOCheckComBO *> rows_;
};

// The IO signal name screen: which machine signal each of the 10 board inputs and 10 outputs carries.
// Confirming writes the working record and relabels the detection-step screen; made hidden by the main
// window and opened from the settings wizard.
#pragma once

#include <QList>
#include <QWidget>

class ComboBox;
class IOWidget;

class CustomIONameWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomIONameWidget(QWidget *parent = nullptr);

    // The detection-step screen whose names this screen edits (the wizard's; not owned).
    void SetStepsScreen(IOWidget *steps) { steps_ = steps; }
    // The lists show the detection-step screen's names (or the live record's without one).
    void LoadNames();
    ComboBox *InputList(int k) const { return inputs_.value(k); }
    ComboBox *OutputList(int k) const { return outputs_.value(k); }

public slots:
    void accept();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    IOWidget *steps_ = nullptr;
    QList<ComboBox *> inputs_;
    QList<ComboBox *> outputs_;
};

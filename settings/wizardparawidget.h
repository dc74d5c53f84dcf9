// The settings wizard page of the main window, made hidden and opened from the hardware configuration page.
// This form carries the multiple-detection IO screen and the IO signal names; its pages are still to come.
#pragma once

#include <QWidget>

class IOWidget;

class WizardParaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WizardParaWidget(QWidget *parent = nullptr);

    IOWidget *StepsScreen() const { return steps_; }

public slots:
    // The multiple-detection IO screen over the wizard.
    void SlotShowIOWidget();
    // Hides the wizard for the IO signal name screen of the main window.
    void SlotShowCustomIONameWidget();
    void DoChangePage();
    // The apply: service level, algorithm check, confirmation, log line, live record saved, notes.
    void accept();

private:
    // A question (true on confirm) or a notice (false).
    bool Ask(const QString &text, bool question);
    IOWidget *steps_;
};

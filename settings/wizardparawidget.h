// The settings wizard page of the main window, made hidden; this first form shows its title only.
#pragma once

#include <QWidget>

class WizardParaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WizardParaWidget(QWidget *parent = nullptr);
};

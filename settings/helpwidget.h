// The help page of the main window, made hidden; this first form shows its title only.
#pragma once

#include <QWidget>

class HelpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWidget(QWidget *parent = nullptr);
};

// The hardware configuration page, made hidden by the main window and opened by no operation of it.
#pragma once

#include <QWidget>

class HardwareConfigurationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HardwareConfigurationWidget(QWidget *parent = nullptr);
};

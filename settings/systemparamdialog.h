// The tabbed system settings dialog, run modally from the side menu; this first form offers only closing.
#pragma once

#include <QDialog>

class SystemParamDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SystemParamDialog(QWidget *parent = nullptr);
};

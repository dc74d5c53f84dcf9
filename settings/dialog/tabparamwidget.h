// The base of the settings dialog's tabs: each fills its controls from the working record and stores
// them back; between the two the only state is in the controls.
#pragma once

#include <QWidget>

class TabParamWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TabParamWidget(QWidget *parent) : QWidget(parent) {}
    ~TabParamWidget() override;

    // Controls from SysParamEdit.
    virtual void LoadFromRecord() = 0;
    // Controls into SysParamEdit.
    virtual void StoreToRecord() = 0;
};

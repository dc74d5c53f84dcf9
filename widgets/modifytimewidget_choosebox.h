// The clock dialog of the settings wizard (ModifyTimeWidget): a ChooseBox whose headline is a date and
// time editor; its owner fills the editor, runs it and on confirmation sets the clock from it.
#pragma once

#include "widgets/choosebox.h"

class EditDateTime;

class ModifyTimeWidget : public ChooseBox
{
    Q_OBJECT
public:
    explicit ModifyTimeWidget(QWidget *parent);

    EditDateTime *editor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EditDateTime *editor_;
};

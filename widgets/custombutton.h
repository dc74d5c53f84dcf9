// Checkable button that is blue while on and red while off.
#pragma once

#include <QPushButton>

#include "widgets/kitcaption.h"

class customButton : public QPushButton
{
    Q_OBJECT
public:
    explicit customButton(QWidget *parent);

protected:
    // A text too wide for the button at its style's size is shown smaller instead of cut.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    KitCaption::Memo caption_;
};

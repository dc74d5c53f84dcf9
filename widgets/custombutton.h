// Checkable button that is blue while on and red while off.
#pragma once

#include <QPushButton>

class customButton : public QPushButton
{
    Q_OBJECT
public:
    explicit customButton(QWidget *parent);
};

// The blue confirm button of the boxes.
#pragma once

#include <QPushButton>

class okbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit okbtn(QWidget *parent);
};

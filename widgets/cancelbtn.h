// The grey cancel button of the boxes.
#pragma once

#include <QPushButton>

class cancelbtn : public QPushButton
{
    Q_OBJECT
public:
    explicit cancelbtn(QWidget *parent);
};

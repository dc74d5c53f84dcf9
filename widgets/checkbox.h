// The settings pages' check box: yellow text in a large font.
#pragma once

#include <QCheckBox>

#include "widgets/kitcaption.h"

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    CheckBox(QWidget *parent, const QString &text);

protected:
    // A text too wide for the box at its style's size is shown smaller instead of cut.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    KitCaption::Memo caption_;
};
